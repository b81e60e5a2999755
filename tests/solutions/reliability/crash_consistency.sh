#!/usr/bin/env bash
# Killing "optimise --all" (and "optimise --all --refresh") at random moments never leaves a
# solution half-written: each one is wholly as it was or wholly optimised (status against
# results, the sum of the quantities against Form_Qt, the sum of the costs against
# Form_Custo), and the database
# passes a full validation. Then two optimisers on the same file both finish cleanly.
set -u
BIN=${QV_BIN_DIR:?}
work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
db=$work/gerado.fdb
sql() { isql-fb -q -user SYSDBA -password pinecloud "$db"; }
"$BIN/quorvane-cli" init-db "$db" --demo >/dev/null || { echo "init-db falhou"; exit 1; }

# Twelve copies of each demo solution with costs moved by up to 20 %.
sql <<'SQL' || { echo "geração falhou"; exit 1; }
set term ^;
execute block as
  declare k integer = 1;
  declare f integer;
  declare n integer;
begin
  while (k <= 12) do begin
    for select Form_Id from Form where Form_Id <= 10 into :f do begin
      n = f + 1000 * k;
      insert into Form (Form_Id, Cli_Id, Usr_Id, Form_Nome, Form_DataCad, Form_DHUA, Form_Tipo,
        Form_OtimizStatus, Form_Area, Form_UnidArea, Form_CotDolar, Form_Prods_Acresc, Form_Prods_Margem,
        Form_Prods_Moeda, Form_RestrICP, Form_RestrProd, Form_RestrProdInt, Form_RestrProdOpc, Form_TolNutr,
        Form_TolNutr_MinMax, Form_CliProdAtual, Form_CliProdTodos)
      select :n, Cli_Id, Usr_Id, Form_Nome || ' #' || :k, Form_DataCad, Form_DHUA, Form_Tipo, 0, Form_Area,
        Form_UnidArea, Form_CotDolar, Form_Prods_Acresc, Form_Prods_Margem, Form_Prods_Moeda, Form_RestrICP,
        Form_RestrProd, Form_RestrProdInt, Form_RestrProdOpc, Form_TolNutr, Form_TolNutr_MinMax,
        Form_CliProdAtual, Form_CliProdTodos from Form where Form_Id = :f;
      insert into RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Restr, RelFormNutr_Min, RelFormNutr_Max, RelFormNutr_Qt)
      select :n, Nutr_Id, RelFormNutr_Restr, RelFormNutr_Min, RelFormNutr_Max, 0 from RelFormNutr where Form_Id = :f;
      insert into RelFormProd (Form_Id, Prod_Id, RelFormProd_Custo, RelFormProd_Moeda, RelFormProd_Preco,
        RelFormProd_Restr, RelFormProd_Min, RelFormProd_Max, RelFormProd_RestrFixa, RelFormProd_SolInt, RelFormProd_Opc)
      select :n, Prod_Id, RelFormProd_Custo * (0.8 + rand() * 0.4), RelFormProd_Moeda, RelFormProd_Preco,
        RelFormProd_Restr, RelFormProd_Min, RelFormProd_Max, RelFormProd_RestrFixa, RelFormProd_SolInt,
        RelFormProd_Opc from RelFormProd where Form_Id = :f;
      insert into RelFormProdNutr (Form_Id, Prod_Id, Nutr_Id, RelFormProdNutr_Qt)
      select :n, Prod_Id, Nutr_Id, RelFormProdNutr_Qt from RelFormProdNutr where Form_Id = :f;
    end
    k = k + 1;
  end
end^
set term ;^
commit;
SQL

# Solutions whose stored state is neither wholly old nor wholly new.
misturadas() {
  sql <<'SQL' | tr -d ' \n'
set heading off;
select count(*) from Form F where
  (F.Form_OtimizStatus = 0 and exists (select 1 from RelFormProd R where R.Form_Id = F.Form_Id and R.RelFormProd_Qt > 0))
  or (F.Form_OtimizStatus = 1 and (
    abs(iif(F.Form_Tipo = 0,
            (select coalesce(sum(R.RelFormProd_Prop), 0) from RelFormProd R where R.Form_Id = F.Form_Id),
            (select coalesce(sum(R.RelFormProd_Qt), 0) from RelFormProd R where R.Form_Id = F.Form_Id))
        - F.Form_Qt) > 0.001 * maxvalue(1, F.Form_Qt)
    or abs(F.Form_CotDolar * (select coalesce(sum(R.RelFormProd_CustoTotal), 0) from RelFormProd R
                              where R.Form_Id = F.Form_Id and R.RelFormProd_Moeda = 1)
         + (select coalesce(sum(R.RelFormProd_CustoTotal), 0) from RelFormProd R
            where R.Form_Id = F.Form_Id and R.RelFormProd_Moeda <> 1)
         - F.Form_Custo) > 0.01 * maxvalue(1, F.Form_Custo)));
SQL
}

falhas=0
for rodada in 1 2 3 4 5 6; do
  # From the fourth round the client's "Atualizar Todas" steps, once solutions hold results:
  # a refresh stored without its optimisation would leave old quantities under status 0.
  refresh=()
  [ "$rodada" -gt 3 ] && refresh=(--refresh)
  "$BIN/quorvane-cli" --db "$db" optimise --all "${refresh[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"
  [ $((rodada % 2)) -eq 0 ] && sleep 1
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  m=$(misturadas)
  if [ "$m" != "0" ]; then
    echo "rodada $rodada: $m soluções misturadas"
    falhas=$((falhas + 1))
  fi
done
# Warnings (free-space bits, back versions of the killed transactions) are what any
# abrupt end leaves; errors are not.
out=$(gfix -v -full -user SYSDBA -password pinecloud "$db" 2>&1)
if [ $? -ne 0 ] || echo "$out" | grep -v -e "Summary of validation errors" -e "warnings" | grep -q .; then
  echo "gfix -v -full: $out"
  falhas=$((falhas + 1))
fi

# Two optimisers on one file: each finishes every solution, none reports a conflict.
"$BIN/quorvane-cli" --db "$db" optimise --all >"$work/a.txt" 2>&1 &
a=$!
"$BIN/quorvane-cli" --db "$db" optimise --all >"$work/b.txt" 2>&1 &
b=$!
wait "$a"; ra=$?
wait "$b"; rb=$?
if [ "$ra" != 0 ] || [ "$rb" != 0 ] || grep -q "ERRO" "$work/a.txt" "$work/b.txt"; then
  echo "otimizadores simultâneos: saídas $ra e $rb"
  grep "ERRO" "$work/a.txt" "$work/b.txt" | head -5
  falhas=$((falhas + 1))
fi
m=$(misturadas)
[ "$m" = "0" ] || { echo "após os simultâneos: $m misturadas"; falhas=$((falhas + 1)); }

[ "$falhas" -eq 0 ] && echo "ok" || exit 1
