"""An SMTP server for the mail tests: listens on 127.0.0.1, asks for a login (also without
TLS), refuses any other user or password, and writes each message it receives to a folder
as the raw message plus a JSON summary read back by Python's own mail parser. Every byte
that reaches it before TLS, what anyone on the path could read, goes to "em_claro.txt".

Usage: servidor_smtp.py FOLDER USER PASSWORD [CERT KEY]; with a certificate the server
offers STARTTLS and takes neither a login nor a message before it; with an empty USER it
takes mail without a login. Prints "PORT n" when ready and stops when its standard input
closes.
"""
import base64
import email
import email.policy
import json
import logging
import pathlib
import socket
import ssl
import sys
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

# The tests log in without TLS and refuse handshakes on purpose: the server's warnings
# about them are noise.
warnings.simplefilter("ignore")
logging.disable(logging.CRITICAL)

pasta = pathlib.Path(sys.argv[1])
usuario, senha = sys.argv[2].encode(), sys.argv[3].encode()


def autenticar(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == usuario and auth_data.password == senha
    with open(pasta / "logins.txt", "a", encoding="utf-8") as f:
        f.write(f"{mechanism} {auth_data.login.decode()} {'ok' if ok else 'recusado'}\n")
    return AuthResult(success=ok, handled=False)


class Recebedor:
    def __init__(self):
        self.n = 0

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        bruto = envelope.original_content or envelope.content
        (pasta / f"msg{self.n}.eml").write_bytes(bruto)
        m = email.message_from_bytes(bruto, policy=email.policy.default)
        corpo = m.get_body(preferencelist=("plain",))
        anexos = [
            {"nome": a.get_filename(), "tipo": a.get_content_type(),
             "bytes": base64.b64encode(a.get_payload(decode=True)).decode()}
            for a in m.iter_attachments()
        ]
        resumo = {
            "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
            "login": session.authenticated, "from": str(m["From"]), "to": str(m["To"] or ""),
            "subject": str(m["Subject"]), "corpo": corpo.get_content() if corpo else None,
            "charset": corpo.get_content_charset() if corpo else None, "anexos": anexos,
        }
        (pasta / f"msg{self.n}.json").write_text(json.dumps(resumo, ensure_ascii=False), encoding="utf-8")
        return "250 OK"


class SmtpGravado(SMTP):
    def data_received(self, data):
        # After STARTTLS the bytes arrive here already decrypted: only those before count.
        if self._original_transport is None:
            with open(pasta / "em_claro.txt", "ab") as f:
                f.write(data)
        super().data_received(data)


class Controlador(Controller):
    def factory(self):
        return SmtpGravado(self.handler, **self.SMTP_kwargs)


with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    porta = s.getsockname()[1]
tls = {"auth_require_tls": False}
if len(sys.argv) > 5:
    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(sys.argv[4], sys.argv[5])
    tls = {"tls_context": contexto, "require_starttls": True, "auth_require_tls": True}
controlador = Controlador(Recebedor(), hostname="127.0.0.1", port=porta, authenticator=autenticar,
                          auth_required=bool(usuario), decode_data=False, **tls)
controlador.start()
print(f"PORT {porta}", flush=True)
sys.stdin.read()
controlador.stop()
