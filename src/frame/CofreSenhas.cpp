#include "frame/CofreSenhas.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace qv::CofreSenhas {

namespace {

const QString kServico = QStringLiteral("Quorvane");
// A keyring answers at once; one that does not within this long counts as absent.
constexpr int kEsperaMs = 5000;

// Runs a job to its end, waiting on its own loop; false when it did not finish in time.
bool executar(QKeychain::Job& job) {
  QEventLoop loop;
  bool terminou = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    terminou = true;
    loop.quit();
  });
  QTimer::singleShot(kEsperaMs, &loop, &QEventLoop::quit);
  job.start();
  if (!terminou)
    loop.exec();
  return terminou;
}

} // namespace

std::optional<QString> ler(const QString& chave) {
  QKeychain::ReadPasswordJob job(kServico);
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(chave);
  if (!executar(job) || job.error() != QKeychain::NoError)
    return std::nullopt;
  return job.textData();
}

bool gravar(const QString& chave, const QString& valor) {
  QKeychain::WritePasswordJob job(kServico);
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(chave);
  job.setTextData(valor);
  return executar(job) && job.error() == QKeychain::NoError;
}

bool disponivel() {
  QKeychain::ReadPasswordJob job(kServico);
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(QStringLiteral("__teste__"));
  if (!executar(job))
    return false;
  // Reaching the keyring and finding no such entry is an answer.
  return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace qv::CofreSenhas
