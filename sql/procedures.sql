/*
  Quorvane stored computations: Firebird 3, SQL dialect 3. Runs after schema.sql.

  Copies between the main library (Prod, RelProdNutr), the client libraries
  (RelCliProd, RelCliProdNutr) and the solutions (Form and its relation rows),
  code-uniqueness checks, the schema version and the views of the ERP export.

  Deletions: a RelCliProd row takes its RelCliProdNutr rows along and a Form row
  its RelFormNutr, RelFormProd and RelFormProdNutr rows; both are ON DELETE
  CASCADE foreign keys in schema.sql, so they also hold for plain DELETEs.

  Procedures called by the program are executable (EXECUTE PROCEDURE), except
  GET_SYSCONFIG and the reads of a solution (QV_FORM_PRODS, QV_FORM_NUTRS,
  QV_FORM_ICP, QV_FORMPROD_DESATUALIZADOS), which are selected from.
*/

/* Raised with a specific text by the procedures below. */
CREATE EXCEPTION QV_ERRO 'Erro nos dados do Quorvane.';

SET TERM ^ ;

/* ------------------------------------------------------------------ schema facts
   System configuration values. Known parameter: QUORVANE_DB_VER, the schema
   version of this script. An unknown parameter yields no row. */
CREATE PROCEDURE GET_SYSCONFIG (PARAM VARCHAR(60))
RETURNS (VALOR VARCHAR(255))
AS
BEGIN
  IF (UPPER(TRIM(:PARAM)) = 'QUORVANE_DB_VER') THEN
  BEGIN
    VALOR = '1.4.6';
    SUSPEND;
  END
END^

/* ------------------------------------------------------------------ code checks
   Valid = 'T' when no other row holds the code. A NULL or blank code is always
   valid: codes are optional. A NULL key (a row not yet saved) is "other" to
   every stored row. Valid is a VARCHAR because a CHAR(1) reaches a UTF8 client
   padded to four bytes ("T   "), and callers compare the text exactly with "T". */
CREATE PROCEDURE CHECK_UQ_CLI_COD (Cli_Id INTEGER, Cli_Cod VARCHAR(60))
RETURNS (Valid VARCHAR(1))
AS
BEGIN
  Valid = 'T';
  IF (TRIM(COALESCE(:Cli_Cod, '')) <> '') THEN
    IF (EXISTS(SELECT 1 FROM Cli C
               WHERE C.Cli_Cod = :Cli_Cod
                 AND C.Cli_Id IS DISTINCT FROM :Cli_Id)) THEN
      Valid = 'F';
END^

CREATE PROCEDURE CHECK_UQ_PROD_COD (Prod_Id INTEGER, Prod_Cod VARCHAR(60))
RETURNS (Valid VARCHAR(1))
AS
BEGIN
  Valid = 'T';
  IF (TRIM(COALESCE(:Prod_Cod, '')) <> '') THEN
    IF (EXISTS(SELECT 1 FROM Prod P
               WHERE P.Prod_Cod = :Prod_Cod
                 AND P.Prod_Id IS DISTINCT FROM :Prod_Id)) THEN
      Valid = 'F';
END^

/* Solution codes are unique per client only. */
CREATE PROCEDURE CHECK_UQ_FORM_COD (Form_Id INTEGER, Form_Cod VARCHAR(60), Cli_Id INTEGER)
RETURNS (Valid VARCHAR(1))
AS
BEGIN
  Valid = 'T';
  IF (TRIM(COALESCE(:Form_Cod, '')) <> '') THEN
    IF (EXISTS(SELECT 1 FROM Form F
               WHERE F.Form_Cod = :Form_Cod
                 AND F.Cli_Id IS NOT DISTINCT FROM :Cli_Id
                 AND F.Form_Id IS DISTINCT FROM :Form_Id)) THEN
      Valid = 'F';
END^

/* ------------------------------------------------------------------ main library -> client library
   The client's composition of a raw material becomes a copy of the main
   library's. Zero contents are not stored: an absent row means zero. */
CREATE PROCEDURE CP_NUTR_PROD_CLIPROD (Prod_Id INTEGER, Cli_Id INTEGER)
AS
BEGIN
  DELETE FROM RelCliProdNutr R
   WHERE R.Cli_Id = :Cli_Id AND R.Prod_Id = :Prod_Id;

  INSERT INTO RelCliProdNutr (Cli_Id, Prod_Id, Nutr_Id, RelCliProdNutr_Qt)
  SELECT :Cli_Id, RPN.Prod_Id, RPN.Nutr_Id, RPN.RelProdNutr_Qt
    FROM RelProdNutr RPN
   WHERE RPN.Prod_Id = :Prod_Id AND RPN.RelProdNutr_Qt <> 0;
END^

/* Adds a raw material to the client's library with the main library's cost,
   currency, maximum use and composition. A raw material already in the library
   keeps the client's own terms. */
CREATE PROCEDURE CP_PROD_CLIPROD (Prod_Id INTEGER, Cli_Id INTEGER)
AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM Prod P WHERE P.Prod_Id = :Prod_Id)) THEN
    EXCEPTION QV_ERRO 'Matéria-prima não encontrada (Prod_Id ' || COALESCE(CAST(:Prod_Id AS VARCHAR(11)), 'NULL') || ').';

  IF (EXISTS(SELECT 1 FROM RelCliProd R
             WHERE R.Cli_Id = :Cli_Id AND R.Prod_Id = :Prod_Id)) THEN
    EXIT;

  INSERT INTO RelCliProd (Cli_Id, Prod_Id, RelCliProd_Custo, RelCliProd_Moeda, RelCliProd_UsoMax)
  SELECT :Cli_Id, P.Prod_Id, P.Prod_Custo, P.Prod_Moeda, P.Prod_UsoMax
    FROM Prod P
   WHERE P.Prod_Id = :Prod_Id;

  EXECUTE PROCEDURE CP_NUTR_PROD_CLIPROD (:Prod_Id, :Cli_Id);
END^

/* ------------------------------------------------------------------ client library -> solution
   The solution's composition snapshot of a raw material becomes a copy of the
   client's (Cli_Id NULL: the solution's client). A raw material that is not in
   that library leaves the snapshot as it is, so refreshing a solution never
   wipes the composition of a raw material the client has since dropped. */
CREATE PROCEDURE CP_NUTR_CLIPROD_FORMPROD (Prod_Id INTEGER, Cli_Id INTEGER, Form_Id INTEGER)
AS
DECLARE VARIABLE vCli INTEGER;
BEGIN
  vCli = :Cli_Id;
  IF (vCli IS NULL) THEN
    SELECT F.Cli_Id FROM Form F WHERE F.Form_Id = :Form_Id INTO :vCli;

  IF (NOT EXISTS(SELECT 1 FROM RelCliProd R
                 WHERE R.Cli_Id = :vCli AND R.Prod_Id = :Prod_Id)) THEN
    EXIT;

  /* Only the contents that differ are written: a refresh over an unchanged library
     leaves the rows (and the pages under them) alone. */
  DELETE FROM RelFormProdNutr R
   WHERE R.Form_Id = :Form_Id AND R.Prod_Id = :Prod_Id
     AND NOT EXISTS(SELECT 1 FROM RelCliProdNutr RCPN
                    WHERE RCPN.Cli_Id = :vCli AND RCPN.Prod_Id = :Prod_Id
                      AND RCPN.Nutr_Id = R.Nutr_Id AND RCPN.RelCliProdNutr_Qt <> 0);

  MERGE INTO RelFormProdNutr R
  USING (SELECT RCPN.Nutr_Id, RCPN.RelCliProdNutr_Qt
           FROM RelCliProdNutr RCPN
          WHERE RCPN.Cli_Id = :vCli AND RCPN.Prod_Id = :Prod_Id
            AND RCPN.RelCliProdNutr_Qt <> 0) C
     ON R.Form_Id = :Form_Id AND R.Prod_Id = :Prod_Id AND R.Nutr_Id = C.Nutr_Id
  WHEN MATCHED AND R.RelFormProdNutr_Qt <> C.RelCliProdNutr_Qt THEN
    UPDATE SET R.RelFormProdNutr_Qt = C.RelCliProdNutr_Qt
  WHEN NOT MATCHED THEN
    INSERT (Form_Id, Prod_Id, Nutr_Id, RelFormProdNutr_Qt)
    VALUES (:Form_Id, :Prod_Id, C.Nutr_Id, C.RelCliProdNutr_Qt);
END^

/* Overwrites the solution's copy of a raw material (cost, currency, bounds,
   composition) from the client's library (Cli_Id NULL: the solution's client).
   Bounds are percentages of use, so they are copied into "Fórmula" solutions
   only; an "Adubação" solution keeps its bounds in kilograms. Nothing changes
   when the raw material is not in the solution or not in the library. The
   solution's rule flags are the user's and stay as they are. */
CREATE PROCEDURE CP_CLIPROD_FORMPROD (Prod_Id INTEGER, Cli_Id INTEGER, Form_Id INTEGER)
AS
DECLARE VARIABLE vCli INTEGER;
DECLARE VARIABLE vTipo SMALLINT;
DECLARE VARIABLE vCusto NUMERIC(18,4);
DECLARE VARIABLE vMoeda SMALLINT;
DECLARE VARIABLE vMin NUMERIC(18,6);
DECLARE VARIABLE vMax NUMERIC(18,6);
BEGIN
  SELECT F.Cli_Id, F.Form_Tipo FROM Form F WHERE F.Form_Id = :Form_Id
    INTO :vCli, :vTipo;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION QV_ERRO 'Solução não encontrada (Form_Id ' || COALESCE(CAST(:Form_Id AS VARCHAR(11)), 'NULL') || ').';
  vCli = COALESCE(:Cli_Id, :vCli);

  IF (NOT EXISTS(SELECT 1 FROM RelFormProd RFP
                 WHERE RFP.Form_Id = :Form_Id AND RFP.Prod_Id = :Prod_Id)) THEN
    EXIT;

  SELECT R.RelCliProd_Custo, R.RelCliProd_Moeda, R.RelCliProd_UsoMin, R.RelCliProd_UsoMax
    FROM RelCliProd R
   WHERE R.Cli_Id = :vCli AND R.Prod_Id = :Prod_Id
    INTO :vCusto, :vMoeda, :vMin, :vMax;
  IF (ROW_COUNT = 0) THEN
    EXIT;

  IF (vTipo = 0) THEN
    UPDATE RelFormProd RFP
       SET RFP.RelFormProd_Custo = :vCusto,
           RFP.RelFormProd_Moeda = :vMoeda,
           RFP.RelFormProd_Min = :vMin,
           RFP.RelFormProd_Max = :vMax
     WHERE RFP.Form_Id = :Form_Id AND RFP.Prod_Id = :Prod_Id
       AND (RFP.RelFormProd_Custo IS DISTINCT FROM :vCusto
            OR RFP.RelFormProd_Moeda IS DISTINCT FROM :vMoeda
            OR RFP.RelFormProd_Min IS DISTINCT FROM :vMin
            OR RFP.RelFormProd_Max IS DISTINCT FROM :vMax);
  ELSE
    UPDATE RelFormProd RFP
       SET RFP.RelFormProd_Custo = :vCusto,
           RFP.RelFormProd_Moeda = :vMoeda
     WHERE RFP.Form_Id = :Form_Id AND RFP.Prod_Id = :Prod_Id
       AND (RFP.RelFormProd_Custo IS DISTINCT FROM :vCusto
            OR RFP.RelFormProd_Moeda IS DISTINCT FROM :vMoeda);

  EXECUTE PROCEDURE CP_NUTR_CLIPROD_FORMPROD (:Prod_Id, :vCli, :Form_Id);
END^

/* Brings every raw material of the client's library that the solution lacks into
   the solution, with the client's terms and composition (Cli_Id NULL: the
   solution's client). Rows already in the solution stay untouched. As in the
   raw-material dialog, "Adubação" solutions get no percentage bounds. */
CREATE PROCEDURE CP_PROD_CLI_FORM (Cli_Id INTEGER, Form_Id INTEGER)
AS
DECLARE VARIABLE vCli INTEGER;
DECLARE VARIABLE vTipo SMALLINT;
DECLARE VARIABLE vProd INTEGER;
DECLARE VARIABLE vCusto NUMERIC(18,4);
DECLARE VARIABLE vMoeda SMALLINT;
DECLARE VARIABLE vMin NUMERIC(18,6);
DECLARE VARIABLE vMax NUMERIC(18,6);
DECLARE VARIABLE vSolInt CHAR(1);
DECLARE VARIABLE vOpc CHAR(1);
BEGIN
  SELECT F.Cli_Id, F.Form_Tipo FROM Form F WHERE F.Form_Id = :Form_Id
    INTO :vCli, :vTipo;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION QV_ERRO 'Solução não encontrada (Form_Id ' || COALESCE(CAST(:Form_Id AS VARCHAR(11)), 'NULL') || ').';
  vCli = COALESCE(:Cli_Id, :vCli);

  FOR SELECT R.Prod_Id, R.RelCliProd_Custo, R.RelCliProd_Moeda,
             R.RelCliProd_UsoMin, R.RelCliProd_UsoMax,
             R.RelCliProd_SolInt, R.RelCliProd_Opc
        FROM RelCliProd R
       WHERE R.Cli_Id = :vCli
         AND NOT EXISTS(SELECT 1 FROM RelFormProd RFP
                        WHERE RFP.Form_Id = :Form_Id AND RFP.Prod_Id = R.Prod_Id)
       ORDER BY R.Prod_Id
        INTO :vProd, :vCusto, :vMoeda, :vMin, :vMax, :vSolInt, :vOpc
  DO
  BEGIN
    IF (vTipo <> 0) THEN
    BEGIN
      vMin = NULL;
      vMax = NULL;
    END

    INSERT INTO RelFormProd (Form_Id, Prod_Id, RelFormProd_Custo, RelFormProd_Moeda,
                             RelFormProd_Restr, RelFormProd_Min, RelFormProd_Max,
                             RelFormProd_RestrFixa, RelFormProd_SolInt, RelFormProd_Opc)
    VALUES (:Form_Id, :vProd, :vCusto, :vMoeda,
            IIF(COALESCE(:vMin, 0) <= 0 AND COALESCE(:vMax, 100) >= 100, 'F', 'T'),
            :vMin, :vMax, 'F', :vSolInt, :vOpc);

    -- a snapshot left behind when the raw material was removed earlier is replaced
    EXECUTE PROCEDURE CP_NUTR_CLIPROD_FORMPROD (:vProd, :vCli, :Form_Id);
  END
END^

/* A new solution receives one requirement row per nutrient (no requirement,
   quantity 0). Nutrients it already carries are left as they are. */
CREATE PROCEDURE CP_NUTR_FORM (Form_Id INTEGER)
AS
BEGIN
  INSERT INTO RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Restr, RelFormNutr_Qt)
  SELECT :Form_Id, N.Nutr_Id, 'F', 0
    FROM Nutr N
   WHERE NOT EXISTS(SELECT 1 FROM RelFormNutr RFN
                    WHERE RFN.Form_Id = :Form_Id AND RFN.Nutr_Id = N.Nutr_Id);
END^

/* ------------------------------------------------------------------ copies of solutions and clients
   Internal: copies every relation row of one solution to another. */
CREATE PROCEDURE QV_COPY_FORM_ROWS (orig_Form_Id INTEGER, dest_Form_Id INTEGER)
AS
BEGIN
  INSERT INTO RelFormNutr (Form_Id, Nutr_Id, RelFormNutr_Restr, RelFormNutr_Min,
                           RelFormNutr_Max, RelFormNutr_Qt, RelFormNutr_Prop)
  SELECT :dest_Form_Id, R.Nutr_Id, R.RelFormNutr_Restr, R.RelFormNutr_Min,
         R.RelFormNutr_Max, R.RelFormNutr_Qt, R.RelFormNutr_Prop
    FROM RelFormNutr R
   WHERE R.Form_Id = :orig_Form_Id;

  INSERT INTO RelFormProd (Form_Id, Prod_Id, RelFormProd_Custo, RelFormProd_Moeda,
                           RelFormProd_Preco, RelFormProd_Restr, RelFormProd_Min,
                           RelFormProd_Max, RelFormProd_RestrFixa, RelFormProd_SolInt,
                           RelFormProd_Opc, RelFormProd_Qt, RelFormProd_Prop,
                           RelFormProd_CustoTotal, RelFormProd_CustoSombra,
                           RelFormProd_CustoMarg)
  SELECT :dest_Form_Id, R.Prod_Id, R.RelFormProd_Custo, R.RelFormProd_Moeda,
         R.RelFormProd_Preco, R.RelFormProd_Restr, R.RelFormProd_Min,
         R.RelFormProd_Max, R.RelFormProd_RestrFixa, R.RelFormProd_SolInt,
         R.RelFormProd_Opc, R.RelFormProd_Qt, R.RelFormProd_Prop,
         R.RelFormProd_CustoTotal, R.RelFormProd_CustoSombra,
         R.RelFormProd_CustoMarg
    FROM RelFormProd R
   WHERE R.Form_Id = :orig_Form_Id;

  INSERT INTO RelFormProdNutr (Form_Id, Prod_Id, Nutr_Id, RelFormProdNutr_Qt)
  SELECT :dest_Form_Id, R.Prod_Id, R.Nutr_Id, R.RelFormProdNutr_Qt
    FROM RelFormProdNutr R
   WHERE R.Form_Id = :orig_Form_Id;
END^

/* Internal: inserts a copy of a solution row under a new key for the given
   client and name, stamped with the current time, and copies its relation rows.
   The code is kept unless another solution of that client already uses it. */
CREATE PROCEDURE QV_COPY_FORM (orig_Form_Id INTEGER, dest_Cli_Id INTEGER,
                               dest_Form_Nome VARCHAR(50), keep_Lib_Flags CHAR(1))
RETURNS (dest_Form_Id INTEGER)
AS
DECLARE VARIABLE vCod VARCHAR(10);
BEGIN
  SELECT F.Form_Cod FROM Form F WHERE F.Form_Id = :orig_Form_Id INTO :vCod;
  IF (EXISTS(SELECT 1 FROM Form F
             WHERE F.Form_Cod = :vCod AND F.Cli_Id IS NOT DISTINCT FROM :dest_Cli_Id)) THEN
    vCod = NULL;

  dest_Form_Id = GEN_ID(GEN_FORM, 1);

  INSERT INTO Form (Form_Id, Cli_Id, Usr_Id, Form_Nome, Form_Cod, Form_DataCad,
                    Form_DHUA, Form_Obs, Form_Tipo, Form_OtimizStatus, Form_Qt,
                    Form_Area, Form_UnidArea, Form_CotDolar, Form_Custo, Form_Preco,
                    Form_Prods_Acresc, Form_Prods_Margem, Form_Prods_Moeda,
                    Form_RestrICP, Form_RestrProd, Form_RestrProdInt,
                    Form_RestrProdOpc, Form_TolNutr, Form_TolNutr_MinMax,
                    Form_CliProdAtual, Form_CliProdTodos)
  SELECT :dest_Form_Id, :dest_Cli_Id, F.Usr_Id, :dest_Form_Nome, :vCod,
         CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, F.Form_Obs, F.Form_Tipo,
         F.Form_OtimizStatus, F.Form_Qt, F.Form_Area, F.Form_UnidArea,
         F.Form_CotDolar, F.Form_Custo, F.Form_Preco, F.Form_Prods_Acresc,
         F.Form_Prods_Margem, F.Form_Prods_Moeda, F.Form_RestrICP,
         F.Form_RestrProd, F.Form_RestrProdInt, F.Form_RestrProdOpc,
         F.Form_TolNutr, F.Form_TolNutr_MinMax,
         IIF(:keep_Lib_Flags = 'T', F.Form_CliProdAtual, 'F'),
         IIF(:keep_Lib_Flags = 'T', F.Form_CliProdTodos, 'F')
    FROM Form F
   WHERE F.Form_Id = :orig_Form_Id;

  EXECUTE PROCEDURE QV_COPY_FORM_ROWS (:orig_Form_Id, :dest_Form_Id);
END^

/* Copies a solution with all its rows. dest_Cli_Id NULL keeps the source's
   client, dest_Form_Nome NULL (or blank) keeps its name. When the kept name is
   already taken in the destination client (always so for a copy in the same
   client), the copy is named "Cópia de <name>", then "Cópia 2 de <name>"...,
   cut to 50 characters. A name given explicitly is used as given: a clash
   raises the engine's UQ_FORM_NOME_CLI error. Copied into another client, the
   solution no longer matches that client's library, so both library flags
   drop to 'F'. */
CREATE PROCEDURE CP_FORM (orig_Form_Id INTEGER, dest_Cli_Id INTEGER, dest_Form_Nome VARCHAR(50))
RETURNS (dest_Form_Id INTEGER)
AS
DECLARE VARIABLE vCli INTEGER;
DECLARE VARIABLE vNomeOrig VARCHAR(50);
DECLARE VARIABLE vNome VARCHAR(50);
DECLARE VARIABLE n INTEGER;
BEGIN
  SELECT F.Cli_Id, F.Form_Nome FROM Form F WHERE F.Form_Id = :orig_Form_Id
    INTO :vCli, :vNomeOrig;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION QV_ERRO 'Solução não encontrada (Form_Id ' || COALESCE(CAST(:orig_Form_Id AS VARCHAR(11)), 'NULL') || ').';

  vNome = :dest_Form_Nome;
  IF (TRIM(COALESCE(vNome, '')) = '') THEN
  BEGIN
    vNome = vNomeOrig;
    n = 1;
    WHILE (EXISTS(SELECT 1 FROM Form F
                  WHERE F.Form_Nome = :vNome
                    AND F.Cli_Id IS NOT DISTINCT FROM COALESCE(:dest_Cli_Id, :vCli))) DO
    BEGIN
      vNome = LEFT(IIF(n = 1, 'Cópia de ', 'Cópia ' || n || ' de ') || vNomeOrig, 50);
      n = n + 1;
    END
  END

  EXECUTE PROCEDURE QV_COPY_FORM (:orig_Form_Id, COALESCE(:dest_Cli_Id, :vCli), :vNome,
                                  IIF(COALESCE(:dest_Cli_Id, :vCli) IS NOT DISTINCT FROM :vCli, 'T', 'F'))
    RETURNING_VALUES :dest_Form_Id;
END^

/* Clones a client under a new name with its library and all its solutions
   (contacts stay with the original). The company name must be unique, so the
   clone gets the source's "<Cli_RS> (cópia)", or "(cópia 2)", "(cópia 3)"...
   when that is taken, the source part cut so the whole fits 80 characters.
   The client code must be unique too and is left empty; the plant code and the
   remaining data are copied. The library is an exact copy, so the solutions
   keep their library flags. */
CREATE PROCEDURE CP_CLI (orig_Cli_Id INTEGER, dest_Cli_Nome VARCHAR(60))
RETURNS (dest_Cli_Id INTEGER)
AS
DECLARE VARIABLE vRSOrig VARCHAR(80);
DECLARE VARIABLE vRS VARCHAR(80);
DECLARE VARIABLE vSufixo VARCHAR(20);
DECLARE VARIABLE n INTEGER;
DECLARE VARIABLE vForm INTEGER;
DECLARE VARIABLE vNovoForm INTEGER;
DECLARE VARIABLE vNome VARCHAR(50);
BEGIN
  SELECT C.Cli_RS FROM Cli C WHERE C.Cli_Id = :orig_Cli_Id INTO :vRSOrig;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION QV_ERRO 'Cliente não encontrado (Cli_Id ' || COALESCE(CAST(:orig_Cli_Id AS VARCHAR(11)), 'NULL') || ').';
  IF (TRIM(COALESCE(:dest_Cli_Nome, '')) = '') THEN
    EXCEPTION QV_ERRO 'Nome do Cliente não pode ser vazio';

  n = 1;
  vSufixo = ' (cópia)';
  vRS = TRIM(LEFT(vRSOrig, 80 - CHAR_LENGTH(vSufixo))) || vSufixo;
  WHILE (EXISTS(SELECT 1 FROM Cli C WHERE C.Cli_RS = :vRS)) DO
  BEGIN
    n = n + 1;
    vSufixo = ' (cópia ' || n || ')';
    vRS = TRIM(LEFT(vRSOrig, 80 - CHAR_LENGTH(vSufixo))) || vSufixo;
  END

  dest_Cli_Id = GEN_ID(GEN_CLI, 1);

  INSERT INTO Cli (Cli_Id, Cli_Nome, Cli_RS, Cli_Cod, Cli_Fabr_Cod, Cli_CNPJ, Cli_IE,
                   Cli_End, Cli_Bairro, Cli_Cidade, Cli_UF, Cli_CEP, Cli_Fone,
                   Cli_Fax, Cli_Email, Cli_URL, Cli_Obs, Cli_Prods_Acresc,
                   Cli_Prods_Margem, Cli_Prods_Moeda)
  SELECT :dest_Cli_Id, :dest_Cli_Nome, :vRS, NULL, C.Cli_Fabr_Cod, C.Cli_CNPJ,
         C.Cli_IE, C.Cli_End, C.Cli_Bairro, C.Cli_Cidade, C.Cli_UF, C.Cli_CEP,
         C.Cli_Fone, C.Cli_Fax, C.Cli_Email, C.Cli_URL, C.Cli_Obs,
         C.Cli_Prods_Acresc, C.Cli_Prods_Margem, C.Cli_Prods_Moeda
    FROM Cli C
   WHERE C.Cli_Id = :orig_Cli_Id;

  INSERT INTO RelCliProd (Cli_Id, Prod_Id, RelCliProd_Custo, RelCliProd_Moeda,
                          RelCliProd_Preco, RelCliProd_UsoMin, RelCliProd_UsoMax,
                          RelCliProd_SolInt, RelCliProd_Opc)
  SELECT :dest_Cli_Id, R.Prod_Id, R.RelCliProd_Custo, R.RelCliProd_Moeda,
         R.RelCliProd_Preco, R.RelCliProd_UsoMin, R.RelCliProd_UsoMax,
         R.RelCliProd_SolInt, R.RelCliProd_Opc
    FROM RelCliProd R
   WHERE R.Cli_Id = :orig_Cli_Id;

  INSERT INTO RelCliProdNutr (Cli_Id, Prod_Id, Nutr_Id, RelCliProdNutr_Qt)
  SELECT :dest_Cli_Id, R.Prod_Id, R.Nutr_Id, R.RelCliProdNutr_Qt
    FROM RelCliProdNutr R
   WHERE R.Cli_Id = :orig_Cli_Id;

  FOR SELECT F.Form_Id, F.Form_Nome FROM Form F
       WHERE F.Cli_Id = :orig_Cli_Id
       ORDER BY F.Form_Id
        INTO :vForm, :vNome
  DO
    EXECUTE PROCEDURE QV_COPY_FORM (:vForm, :dest_Cli_Id, :vNome, 'T')
      RETURNING_VALUES :vNovoForm;
END^

/* Deletes a client with its solutions (and their rows), its library (and its
   compositions) and its contacts. */
CREATE PROCEDURE DEL_CLI (Cli_Id INTEGER)
AS
BEGIN
  DELETE FROM Form F WHERE F.Cli_Id = :Cli_Id;
  DELETE FROM RelCliProd R WHERE R.Cli_Id = :Cli_Id;
  DELETE FROM CliCont C WHERE C.Cli_Id = :Cli_Id;
  DELETE FROM Cli C WHERE C.Cli_Id = :Cli_Id;
END^

/* ------------------------------------------------------------------ reads of a solution
   Selected from by the program when a solution is opened or refreshed: the engine
   compiles a procedure once per connection, a plain query each time it is prepared,
   and these run once per solution of a batch. Each returns what the program's plain
   query of the same name would.
   Their plans are written out: a database made by these scripts keeps the index
   selectivities of its empty tables until they are recomputed (the program does it when
   it opens the database, if the user may), and with those the optimiser reads every
   product (or every client's library) to find one solution's rows. The plans go from
   the solution's key to the rows it names. */

/* The solution's raw materials united with one heading row per group present
   (Tipo 2 and 1). */
CREATE PROCEDURE QV_FORM_PRODS (Form_Id INTEGER)
RETURNS (Prod_Id TYPE OF COLUMN RelFormProd.Prod_Id, Form_Id_ TYPE OF COLUMN RelFormProd.Form_Id,
         GrpProd_Id TYPE OF COLUMN Prod.GrpProd_Id, Tipo SMALLINT,
         RelFormProd_Custo TYPE OF COLUMN RelFormProd.RelFormProd_Custo,
         RelFormProd_Moeda TYPE OF COLUMN RelFormProd.RelFormProd_Moeda,
         RelFormProd_Preco TYPE OF COLUMN RelFormProd.RelFormProd_Preco,
         RelFormProd_Qt TYPE OF COLUMN RelFormProd.RelFormProd_Qt,
         RelFormProd_Prop TYPE OF COLUMN RelFormProd.RelFormProd_Prop,
         RelFormProd_CustoTotal TYPE OF COLUMN RelFormProd.RelFormProd_CustoTotal,
         RelFormProd_Restr TYPE OF COLUMN RelFormProd.RelFormProd_Restr,
         RelFormProd_Min TYPE OF COLUMN RelFormProd.RelFormProd_Min,
         RelFormProd_Max TYPE OF COLUMN RelFormProd.RelFormProd_Max,
         RelFormProd_Opc TYPE OF COLUMN RelFormProd.RelFormProd_Opc,
         RelFormProd_RestrFixa TYPE OF COLUMN RelFormProd.RelFormProd_RestrFixa,
         RelFormProd_SolInt TYPE OF COLUMN RelFormProd.RelFormProd_SolInt,
         RelFormProd_CustoSombra TYPE OF COLUMN RelFormProd.RelFormProd_CustoSombra,
         RelFormProd_CustoMarg TYPE OF COLUMN RelFormProd.RelFormProd_CustoMarg,
         Prod_Nome TYPE OF COLUMN Prod.Prod_Nome,
         Prod_MacroNutr TYPE OF COLUMN Prod.Prod_MacroNutr,
         Prod_MicroNutr TYPE OF COLUMN Prod.Prod_MicroNutr,
         Prod_UsoMax TYPE OF COLUMN Prod.Prod_UsoMax)
AS
BEGIN
  FOR SELECT P.Prod_Id, RFP.Form_Id, P.GrpProd_Id, 2, RFP.RelFormProd_Custo, RFP.RelFormProd_Moeda,
             RFP.RelFormProd_Preco, RFP.RelFormProd_Qt, RFP.RelFormProd_Prop, RFP.RelFormProd_CustoTotal,
             RFP.RelFormProd_Restr, RFP.RelFormProd_Min, RFP.RelFormProd_Max, RFP.RelFormProd_Opc,
             RFP.RelFormProd_RestrFixa, RFP.RelFormProd_SolInt, RFP.RelFormProd_CustoSombra,
             RFP.RelFormProd_CustoMarg, P.Prod_Nome, P.Prod_MacroNutr, P.Prod_MicroNutr, P.Prod_UsoMax
        FROM Prod P INNER JOIN RelFormProd RFP ON (RFP.Prod_Id = P.Prod_Id) AND (RFP.Form_Id = :Form_Id)
        PLAN JOIN (RFP INDEX (PK_RELFORMPROD), P INDEX (PK_PROD))
        INTO :Prod_Id, :Form_Id_, :GrpProd_Id, :Tipo, :RelFormProd_Custo, :RelFormProd_Moeda,
             :RelFormProd_Preco, :RelFormProd_Qt, :RelFormProd_Prop, :RelFormProd_CustoTotal,
             :RelFormProd_Restr, :RelFormProd_Min, :RelFormProd_Max, :RelFormProd_Opc,
             :RelFormProd_RestrFixa, :RelFormProd_SolInt, :RelFormProd_CustoSombra,
             :RelFormProd_CustoMarg, :Prod_Nome, :Prod_MacroNutr, :Prod_MicroNutr, :Prod_UsoMax
  DO
    SUSPEND;
  Prod_Id = NULL; Form_Id_ = NULL; Tipo = 1; RelFormProd_Custo = NULL; RelFormProd_Moeda = NULL;
  RelFormProd_Preco = NULL; RelFormProd_Qt = NULL; RelFormProd_Prop = NULL;
  RelFormProd_CustoTotal = NULL; RelFormProd_Restr = NULL; RelFormProd_Min = NULL;
  RelFormProd_Max = NULL; RelFormProd_Opc = NULL; RelFormProd_RestrFixa = NULL;
  RelFormProd_SolInt = NULL; RelFormProd_CustoSombra = NULL; RelFormProd_CustoMarg = NULL;
  Prod_MacroNutr = NULL; Prod_MicroNutr = NULL; Prod_UsoMax = NULL;
  FOR SELECT DISTINCT G.GrpProd_Id, G.GrpProd_Nome FROM RelFormProd R2
        INNER JOIN Prod P2 ON P2.Prod_Id = R2.Prod_Id
        INNER JOIN GrpProd G ON G.GrpProd_Id = P2.GrpProd_Id
       WHERE R2.Form_Id = :Form_Id
        PLAN SORT (JOIN (R2 INDEX (PK_RELFORMPROD), P2 INDEX (PK_PROD), G INDEX (PK_GRPPROD)))
        INTO :GrpProd_Id, :Prod_Nome
  DO
    SUSPEND;
END^

/* The solution's nutrient rows with their nutrients' names, order and units. */
CREATE PROCEDURE QV_FORM_NUTRS (Form_Id INTEGER)
RETURNS (Form_Id_ TYPE OF COLUMN RelFormNutr.Form_Id, Nutr_Id TYPE OF COLUMN RelFormNutr.Nutr_Id,
         RelFormNutr_Min TYPE OF COLUMN RelFormNutr.RelFormNutr_Min,
         RelFormNutr_Max TYPE OF COLUMN RelFormNutr.RelFormNutr_Max,
         RelFormNutr_Restr TYPE OF COLUMN RelFormNutr.RelFormNutr_Restr,
         RelFormNutr_Qt TYPE OF COLUMN RelFormNutr.RelFormNutr_Qt,
         RelFormNutr_Prop TYPE OF COLUMN RelFormNutr.RelFormNutr_Prop,
         Nutr_Nome TYPE OF COLUMN Nutr.Nutr_Nome, Nutr_Abrev TYPE OF COLUMN Nutr.Nutr_Abrev,
         Nutr_Ordem TYPE OF COLUMN Nutr.Nutr_Ordem, Nutr_Unid TYPE OF COLUMN Nutr.Nutr_Unid,
         Nutr_UnidAdub TYPE OF COLUMN Nutr.Nutr_UnidAdub)
AS
BEGIN
  FOR SELECT RFN.Form_Id, RFN.Nutr_Id, RFN.RelFormNutr_Min, RFN.RelFormNutr_Max, RFN.RelFormNutr_Restr,
             RFN.RelFormNutr_Qt, RFN.RelFormNutr_Prop, N.Nutr_Nome, N.Nutr_Abrev, N.Nutr_Ordem, N.Nutr_Unid,
             N.Nutr_UnidAdub
        FROM RelFormNutr RFN INNER JOIN Nutr N ON N.Nutr_Id = RFN.Nutr_Id
       WHERE RFN.Form_Id = :Form_Id
        PLAN JOIN (RFN INDEX (PK_RELFORMNUTR), N INDEX (PK_NUTR))
        INTO :Form_Id_, :Nutr_Id, :RelFormNutr_Min, :RelFormNutr_Max, :RelFormNutr_Restr,
             :RelFormNutr_Qt, :RelFormNutr_Prop, :Nutr_Nome, :Nutr_Abrev, :Nutr_Ordem, :Nutr_Unid,
             :Nutr_UnidAdub
  DO
    SUSPEND;
END^

/* The pairs of raw-material groups that may not go together, for the groups present
   in the solution. */
CREATE PROCEDURE QV_FORM_ICP (Form_Id INTEGER)
RETURNS (GrpProd1_Id INTEGER, GrpProd2_Id INTEGER)
AS
BEGIN
  FOR SELECT DISTINCT IGP.GrpProd1_Id, IGP.GrpProd2_Id FROM IcpGrpProd IGP
       WHERE IGP.GrpProd1_Id IN (SELECT P.GrpProd_Id FROM RelFormProd RFP INNER JOIN Prod P
                                     ON P.Prod_Id = RFP.Prod_Id WHERE RFP.Form_Id = :Form_Id)
          OR IGP.GrpProd2_Id IN (SELECT P.GrpProd_Id FROM RelFormProd RFP INNER JOIN Prod P
                                     ON P.Prod_Id = RFP.Prod_Id WHERE RFP.Form_Id = :Form_Id)
       ORDER BY 1, 2
        INTO :GrpProd1_Id, :GrpProd2_Id
  DO
    SUSPEND;
END^

/* The raw materials of a solution whose copy differs from its client's library: terms
   (cost, currency and, in a "Fórmula", the bounds) or composition (the nonzero library
   contents against the solution's, exactly). With the library's terms. */
CREATE PROCEDURE QV_FORMPROD_DESATUALIZADOS (Form_Id INTEGER)
RETURNS (Prod_Id INTEGER, Termos SMALLINT, Composicao SMALLINT,
         Custo TYPE OF COLUMN RelCliProd.RelCliProd_Custo, Moeda SMALLINT,
         UsoMin TYPE OF COLUMN RelCliProd.RelCliProd_UsoMin,
         UsoMax TYPE OF COLUMN RelCliProd.RelCliProd_UsoMax, Form_Tipo SMALLINT)
AS
DECLARE VARIABLE vCli INTEGER;
BEGIN
  FOR SELECT RFP.Prod_Id, R.RelCliProd_Custo, R.RelCliProd_Moeda, R.RelCliProd_UsoMin,
             R.RelCliProd_UsoMax, F.Form_Tipo, R.Cli_Id,
             CASE WHEN R.RelCliProd_Custo IS DISTINCT FROM RFP.RelFormProd_Custo
                    OR R.RelCliProd_Moeda IS DISTINCT FROM RFP.RelFormProd_Moeda
                    OR (F.Form_Tipo = 0 AND (R.RelCliProd_UsoMin IS DISTINCT FROM RFP.RelFormProd_Min
                                          OR R.RelCliProd_UsoMax IS DISTINCT FROM RFP.RelFormProd_Max))
                  THEN 1 ELSE 0 END
        FROM Form F
        INNER JOIN RelFormProd RFP ON RFP.Form_Id = F.Form_Id
        INNER JOIN RelCliProd R ON R.Cli_Id = F.Cli_Id AND R.Prod_Id = RFP.Prod_Id
       WHERE F.Form_Id = :Form_Id
        PLAN JOIN (F INDEX (PK_FORM), RFP INDEX (PK_RELFORMPROD), R INDEX (PK_RELCLIPROD))
        INTO :Prod_Id, :Custo, :Moeda, :UsoMin, :UsoMax, :Form_Tipo, :vCli, :Termos
  DO
  BEGIN
    Composicao = 0;
    IF (EXISTS(SELECT 1 FROM RelCliProdNutr C
                WHERE C.Cli_Id = :vCli AND C.Prod_Id = :Prod_Id AND C.RelCliProdNutr_Qt <> 0
                  AND NOT EXISTS(SELECT 1 FROM RelFormProdNutr N
                                  WHERE N.Form_Id = :Form_Id AND N.Prod_Id = :Prod_Id
                                    AND N.Nutr_Id = C.Nutr_Id
                                    AND N.RelFormProdNutr_Qt = C.RelCliProdNutr_Qt))
        OR EXISTS(SELECT 1 FROM RelFormProdNutr N
                   WHERE N.Form_Id = :Form_Id AND N.Prod_Id = :Prod_Id
                     AND NOT EXISTS(SELECT 1 FROM RelCliProdNutr C
                                     WHERE C.Cli_Id = :vCli AND C.Prod_Id = :Prod_Id
                                       AND C.Nutr_Id = N.Nutr_Id AND C.RelCliProdNutr_Qt <> 0
                                       AND C.RelCliProdNutr_Qt = N.RelFormProdNutr_Qt))) THEN
      Composicao = 1;
    IF (Termos = 1 OR Composicao = 1) THEN
      SUSPEND;
  END
END^

SET TERM ; ^

/* ------------------------------------------------------------------ views
   Source of the ERP technical-list export: one row per raw material that has a
   quantity in a solution. */
CREATE VIEW V_ExpCliForm_OsvikSap (Form_Id, Form_Cod, Form_Nome, Form_Custo, Form_Preco,
                                   Prod_Id, Prod_Cod, Prod_Nome, RelFormProd_Qt)
AS
SELECT F.Form_Id, F.Form_Cod, F.Form_Nome, F.Form_Custo, F.Form_Preco,
       P.Prod_Id, P.Prod_Cod, P.Prod_Nome, RFP.RelFormProd_Qt
  FROM Form F
  JOIN RelFormProd RFP ON RFP.Form_Id = F.Form_Id
  JOIN Prod P ON P.Prod_Id = RFP.Prod_Id
 WHERE RFP.RelFormProd_Qt > 0;

/* Data checks before that export: rows lacking a code (NULL or blank). */
CREATE VIEW QA_Cli_Cod (Cli_Id, Cli_Nome)
AS
SELECT C.Cli_Id, C.Cli_Nome FROM Cli C
 WHERE TRIM(COALESCE(C.Cli_Cod, '')) = '';

CREATE VIEW QA_Cli_Fabr_Cod (Cli_Id, Cli_Nome)
AS
SELECT C.Cli_Id, C.Cli_Nome FROM Cli C
 WHERE TRIM(COALESCE(C.Cli_Fabr_Cod, '')) = '';

CREATE VIEW QA_Form_Cod (Form_Id, Form_Nome)
AS
SELECT F.Form_Id, F.Form_Nome FROM Form F
 WHERE TRIM(COALESCE(F.Form_Cod, '')) = '';

COMMIT;
