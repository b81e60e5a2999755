/*
  Quorvane database schema: Firebird 3, SQL dialect 3.

  The database itself is created by the program (DEFAULT CHARACTER SET UTF8, so
  VARCHAR lengths count characters). This script only creates the objects; the
  stored procedures, triggers and views follow in procedures.sql.

  Constraint names are part of the program's interface: the data dictionary turns
  the engine's error texts into user messages by finding these names in them.

  Conventions: money NUMERIC(18,4); quantities, shares and contents NUMERIC(18,6);
  margins and tolerances DOUBLE PRECISION; codes SMALLINT; flags CHAR(1) 'T'/'F'
  (NULL reads as 'F'); free texts BLOB SUB_TYPE TEXT.
*/

/* Domains referred to by name in casts. */
CREATE DOMAIN ENUM AS SMALLINT;            -- row kind of grouped lists
CREATE DOMAIN COD_ALFA AS VARCHAR(10);     -- alphanumeric codes of the ERP export

/* Key generators, one per entity table. */
CREATE SEQUENCE GEN_CLI;
CREATE SEQUENCE GEN_CLICONT;
CREATE SEQUENCE GEN_EMP;
CREATE SEQUENCE GEN_FORM;
CREATE SEQUENCE GEN_FORN;
CREATE SEQUENCE GEN_GRPNUTR;
CREATE SEQUENCE GEN_GRPPROD;
CREATE SEQUENCE GEN_Prod;
CREATE SEQUENCE Gen_Nutr;
CREATE SEQUENCE Gen_Usr;

/* ------------------------------------------------------------------ Cli
   Clients, also the groups that hold solutions. */
CREATE TABLE Cli (
  Cli_Id            INTEGER NOT NULL,
  Cli_Nome          VARCHAR(60) NOT NULL,
  Cli_RS            VARCHAR(80) NOT NULL,
  Cli_Cod           COD_ALFA,
  Cli_Fabr_Cod      VARCHAR(10),
  Cli_CNPJ          VARCHAR(20),
  Cli_IE            VARCHAR(16),
  Cli_End           VARCHAR(60),
  Cli_Bairro        VARCHAR(30),
  Cli_Cidade        VARCHAR(40),
  Cli_UF            VARCHAR(2),
  Cli_CEP           VARCHAR(9),
  Cli_Fone          VARCHAR(15),
  Cli_Fax           VARCHAR(15),
  Cli_Email         VARCHAR(60),
  Cli_URL           VARCHAR(60),
  Cli_Obs           BLOB SUB_TYPE TEXT,
  Cli_Prods_Acresc  NUMERIC(18,4),         -- default surcharge per tonne
  Cli_Prods_Margem  DOUBLE PRECISION,      -- default margin, percent
  Cli_Prods_Moeda   SMALLINT,              -- currency of the surcharge
  CONSTRAINT PK_CLI PRIMARY KEY (Cli_Id),
  CONSTRAINT UQ_CLI_NOME UNIQUE (Cli_Nome),
  CONSTRAINT UQ_CLI_RS UNIQUE (Cli_RS)
);

/* ------------------------------------------------------------------ CliCont
   Contacts of a client. */
CREATE TABLE CliCont (
  CliCont_Id        INTEGER NOT NULL,
  Cli_Id            INTEGER,
  CliCont_Nome      VARCHAR(60) NOT NULL,
  CliCont_Fone      VARCHAR(15),
  CliCont_Cel       VARCHAR(15),
  CliCont_Email     VARCHAR(60),
  CliCont_Obs       BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_CLICONT PRIMARY KEY (CliCont_Id),
  CONSTRAINT FK_CLICONT_CLI FOREIGN KEY (Cli_Id) REFERENCES Cli (Cli_Id),
  CONSTRAINT UQ_CLICONT_NOME UNIQUE (Cli_Id, CliCont_Nome)
);

/* ------------------------------------------------------------------ Emp
   The user's own company (report letterhead). */
CREATE TABLE Emp (
  Emp_Id            INTEGER NOT NULL,
  Emp_Nome          VARCHAR(60) NOT NULL,
  Emp_RS            VARCHAR(80) NOT NULL,
  Emp_CNPJ          VARCHAR(20),
  Emp_IE            VARCHAR(16),
  Emp_End           VARCHAR(60),
  Emp_Bairro        VARCHAR(30),
  Emp_Cidade        VARCHAR(40),
  Emp_UF            VARCHAR(2),
  Emp_CEP           VARCHAR(9),
  Emp_Fone          VARCHAR(15),
  Emp_Fax           VARCHAR(15),
  Emp_Email         VARCHAR(60),
  Emp_URL           VARCHAR(60),
  Emp_Logo          VARCHAR(255),          -- path of the logo image
  Emp_Obs           BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_EMP PRIMARY KEY (Emp_Id),
  CONSTRAINT UQ_EMP_RS UNIQUE (Emp_RS)
);

/* ------------------------------------------------------------------ Usr
   Users: the technicians who sign solutions. */
CREATE TABLE Usr (
  Usr_Id            INTEGER NOT NULL,
  Emp_Id            INTEGER,
  Usr_Nome          VARCHAR(60),
  Usr_Login         VARCHAR(10),
  Usr_Senha         VARCHAR(10),
  Usr_CREA          VARCHAR(10),
  Usr_Fone          VARCHAR(15),
  Usr_Cel           VARCHAR(15),
  Usr_Email         VARCHAR(60),
  Usr_Padrao        CHAR(1),               -- 'T': proposed on new solutions
  CONSTRAINT PK_USR PRIMARY KEY (Usr_Id),
  CONSTRAINT FK_USR_EMP FOREIGN KEY (Emp_Id) REFERENCES Emp (Emp_Id),
  CONSTRAINT UQ_USR_EMP_NOME UNIQUE (Emp_Id, Usr_Nome),
  CONSTRAINT UQ_USR_LOGIN UNIQUE (Usr_Login)
);

/* ------------------------------------------------------------------ Forn
   Suppliers of raw materials. */
CREATE TABLE Forn (
  Forn_Id           INTEGER NOT NULL,
  Forn_RS           VARCHAR(80) NOT NULL,
  Forn_CNPJ         VARCHAR(20),
  Forn_IE           VARCHAR(16),
  Forn_End          VARCHAR(60),
  Forn_Bairro       VARCHAR(30),
  Forn_Cidade       VARCHAR(40),
  Forn_UF           VARCHAR(2),
  Forn_CEP          VARCHAR(9),
  Forn_Fone         VARCHAR(15),
  Forn_Fax          VARCHAR(15),
  Forn_Email        VARCHAR(60),
  Forn_URL          VARCHAR(60),
  Forn_Obs          BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_FORN PRIMARY KEY (Forn_Id),
  CONSTRAINT UQ_FORN_RS UNIQUE (Forn_RS)
);

/* ------------------------------------------------------------------ GrpProd
   Raw-material groups. */
CREATE TABLE GrpProd (
  GrpProd_Id        INTEGER NOT NULL,
  GrpProd_Nome      VARCHAR(30) NOT NULL,
  GrpProd_Obs       BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_GRPPROD PRIMARY KEY (GrpProd_Id)
);

/* ------------------------------------------------------------------ IcpGrpProd
   Incompatible pairs of groups; a pair is stored once, readers test both orders. */
CREATE TABLE IcpGrpProd (
  GrpProd1_Id       INTEGER NOT NULL,
  GrpProd2_Id       INTEGER NOT NULL,
  CONSTRAINT PK_ICPGRPPROD PRIMARY KEY (GrpProd1_Id, GrpProd2_Id),
  CONSTRAINT FK_ICPGRPPROD FOREIGN KEY (GrpProd1_Id) REFERENCES GrpProd (GrpProd_Id),
  CONSTRAINT FK_ICPGRPPROD2_GRPPROD FOREIGN KEY (GrpProd2_Id) REFERENCES GrpProd (GrpProd_Id)
);

/* ------------------------------------------------------------------ GrpNutr
   Nutrient groups, with display colour and order. */
CREATE TABLE GrpNutr (
  GrpNutr_Id        INTEGER NOT NULL,
  GrpNutr_Nome      VARCHAR(30) NOT NULL,
  GrpNutr_Cor       INTEGER NOT NULL,      -- RGB colour value, red byte lowest
  GrpNutr_Ordem     SMALLINT,
  CONSTRAINT PK_GRPNUTR PRIMARY KEY (GrpNutr_Id)
);

/* ------------------------------------------------------------------ Nutr
   Nutrients. */
CREATE TABLE Nutr (
  Nutr_Id           INTEGER NOT NULL,
  GrpNutr_Id        INTEGER,
  Nutr_Nome         VARCHAR(30) NOT NULL,
  Nutr_Abrev        VARCHAR(20) NOT NULL,
  Nutr_Unid         SMALLINT NOT NULL,     -- content unit: 0 %, 1 mg/Kg, 2 Kg/Kg
  Nutr_UnidAdub     SMALLINT NOT NULL,     -- quantity unit: 0 Kg, 1 g
  Nutr_Ordem        SMALLINT,
  Nutr_Obrig        CHAR(1),
  Nutr_Padrao       CHAR(1) NOT NULL,
  Nutr_Desc         BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_NUTR PRIMARY KEY (Nutr_Id),
  CONSTRAINT FK_NUTR_GRPNUTR FOREIGN KEY (GrpNutr_Id) REFERENCES GrpNutr (GrpNutr_Id),
  CONSTRAINT UQ_NUTR_NOME UNIQUE (Nutr_Nome),
  CONSTRAINT UQ_NUTR_ABREV UNIQUE (Nutr_Abrev)
);

/* ------------------------------------------------------------------ Prod
   Raw materials of the main library. */
CREATE TABLE Prod (
  Prod_Id           INTEGER NOT NULL,
  GrpProd_Id        INTEGER,
  Forn_Id           INTEGER,
  Prod_Nome         VARCHAR(60) NOT NULL,
  Prod_Cod          COD_ALFA,
  Prod_Custo        NUMERIC(18,4),         -- cost per tonne
  Prod_Moeda        SMALLINT NOT NULL,     -- 0 Real, 1 Dolar
  Prod_UsoMax       NUMERIC(18,6) NOT NULL,-- maximum share, percent
  Prod_MacroNutr    CHAR(1),
  Prod_MicroNutr    CHAR(1),
  Prod_Obs          BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_PROD PRIMARY KEY (Prod_Id),
  CONSTRAINT FK_PROD_GRPPROD FOREIGN KEY (GrpProd_Id) REFERENCES GrpProd (GrpProd_Id),
  CONSTRAINT FK_PROD_FORN FOREIGN KEY (Forn_Id) REFERENCES Forn (Forn_Id),
  CONSTRAINT UQ_PROD_NOME UNIQUE (Prod_Nome)
);

/* ------------------------------------------------------------------ Form
   Solutions (formulations); the name is unique within a client. */
CREATE TABLE Form (
  Form_Id             INTEGER NOT NULL,
  Cli_Id              INTEGER,
  Usr_Id              INTEGER,
  Form_Nome           VARCHAR(50) NOT NULL,
  Form_Cod            COD_ALFA,
  Form_DataCad        TIMESTAMP NOT NULL,
  Form_DHUA           TIMESTAMP,
  Form_Obs            BLOB SUB_TYPE TEXT,
  Form_Tipo           SMALLINT NOT NULL,   -- 0 Fórmula, 1 Adubação
  Form_OtimizStatus   SMALLINT,            -- 0 não calculado .. 3 inviável
  Form_Qt             NUMERIC(18,6),
  Form_Area           NUMERIC(18,4),
  Form_UnidArea       VARCHAR(5),
  Form_CotDolar       NUMERIC(18,4) NOT NULL,
  Form_Custo          NUMERIC(18,4),
  Form_Preco          NUMERIC(18,4),
  Form_Prods_Acresc   NUMERIC(18,4),
  Form_Prods_Margem   DOUBLE PRECISION,
  Form_Prods_Moeda    SMALLINT,
  Form_RestrICP       CHAR(1) NOT NULL,
  Form_RestrProd      CHAR(1) NOT NULL,
  Form_RestrProdInt   CHAR(1),
  Form_RestrProdOpc   CHAR(1),
  Form_TolNutr        CHAR(1),
  Form_TolNutr_MinMax DOUBLE PRECISION,
  Form_CliProdAtual   CHAR(1) NOT NULL,
  Form_CliProdTodos   CHAR(1) NOT NULL,
  CONSTRAINT PK_FORM PRIMARY KEY (Form_Id),
  CONSTRAINT FK_FORM_CLI FOREIGN KEY (Cli_Id) REFERENCES Cli (Cli_Id),
  CONSTRAINT FK_FORM_USR FOREIGN KEY (Usr_Id) REFERENCES Usr (Usr_Id),
  CONSTRAINT UQ_FORM_NOME_CLI UNIQUE (Form_Nome, Cli_Id)
);

/* ------------------------------------------------------------------ RelProdNutr
   Composition of a raw material in the main library. */
CREATE TABLE RelProdNutr (
  Prod_Id           INTEGER NOT NULL,
  Nutr_Id           INTEGER NOT NULL,
  RelProdNutr_Qt    NUMERIC(18,6) NOT NULL,-- content, in the nutrient's unit
  CONSTRAINT PK_RELPRODNUTR PRIMARY KEY (Prod_Id, Nutr_Id),
  CONSTRAINT FK_RELPRODNUTR_PROD FOREIGN KEY (Prod_Id) REFERENCES Prod (Prod_Id),
  CONSTRAINT FK_RELPRODNUTR_NUTR FOREIGN KEY (Nutr_Id) REFERENCES Nutr (Nutr_Id)
);

/* ------------------------------------------------------------------ RelCliProd
   The client's library: raw materials with the client's own terms. */
CREATE TABLE RelCliProd (
  Cli_Id            INTEGER NOT NULL,
  Prod_Id           INTEGER NOT NULL,
  RelCliProd_Custo  NUMERIC(18,4),
  RelCliProd_Moeda  SMALLINT NOT NULL,
  RelCliProd_Preco  NUMERIC(18,4),         -- reais per tonne
  RelCliProd_UsoMin NUMERIC(18,6),         -- percent of use
  RelCliProd_UsoMax NUMERIC(18,6),
  RelCliProd_SolInt CHAR(1),
  RelCliProd_Opc    CHAR(1),
  CONSTRAINT PK_RELCLIPROD PRIMARY KEY (Cli_Id, Prod_Id),
  CONSTRAINT FK_RELCLIPROD_CLI FOREIGN KEY (Cli_Id) REFERENCES Cli (Cli_Id),
  CONSTRAINT FK_RELCLIPROD_PROD FOREIGN KEY (Prod_Id) REFERENCES Prod (Prod_Id)
);

/* ------------------------------------------------------------------ RelCliProdNutr
   The client's composition of a library raw material; it goes when the
   library row goes. */
CREATE TABLE RelCliProdNutr (
  Cli_Id            INTEGER NOT NULL,
  Prod_Id           INTEGER NOT NULL,
  Nutr_Id           INTEGER NOT NULL,
  RelCliProdNutr_Qt NUMERIC(18,6) NOT NULL,
  CONSTRAINT PK_RELCLIPRODNUTR PRIMARY KEY (Cli_Id, Prod_Id, Nutr_Id),
  CONSTRAINT FK_RELCLIPRODNUTR_CLIPROD FOREIGN KEY (Cli_Id, Prod_Id)
    REFERENCES RelCliProd (Cli_Id, Prod_Id) ON DELETE CASCADE,
  CONSTRAINT FK_RELCLIPRODNUTR_NUTR FOREIGN KEY (Nutr_Id) REFERENCES Nutr (Nutr_Id)
);

/* ------------------------------------------------------------------ RelFormNutr
   Nutrient requirements and results of a solution; they go with the solution. */
CREATE TABLE RelFormNutr (
  Form_Id           INTEGER NOT NULL,
  Nutr_Id           INTEGER NOT NULL,
  RelFormNutr_Restr CHAR(1) DEFAULT 'F' NOT NULL, -- 'T': a requirement
  RelFormNutr_Min   NUMERIC(18,6),
  RelFormNutr_Max   NUMERIC(18,6),
  RelFormNutr_Qt    NUMERIC(18,6) NOT NULL,
  RelFormNutr_Prop  NUMERIC(18,6),
  CONSTRAINT PK_RELFORMNUTR PRIMARY KEY (Form_Id, Nutr_Id),
  CONSTRAINT FK_RELFORMNUTR_FORM FOREIGN KEY (Form_Id) REFERENCES Form (Form_Id)
    ON DELETE CASCADE,
  CONSTRAINT FK_RELFORMNUTR_NUTR FOREIGN KEY (Nutr_Id) REFERENCES Nutr (Nutr_Id)
);

/* ------------------------------------------------------------------ RelFormProd
   Raw-material rules and results of a solution; they go with the solution. */
CREATE TABLE RelFormProd (
  Form_Id                 INTEGER NOT NULL,
  Prod_Id                 INTEGER NOT NULL,
  RelFormProd_Custo       NUMERIC(18,4),   -- cost per tonne
  RelFormProd_Moeda       SMALLINT,
  RelFormProd_Preco       NUMERIC(18,4),   -- reais per tonne
  RelFormProd_Restr       CHAR(1),
  RelFormProd_Min         NUMERIC(18,6),
  RelFormProd_Max         NUMERIC(18,6),
  RelFormProd_RestrFixa   CHAR(1),
  RelFormProd_SolInt      CHAR(1),
  RelFormProd_Opc         CHAR(1),
  RelFormProd_Qt          NUMERIC(18,6),   -- kg
  RelFormProd_Prop        NUMERIC(18,6),   -- percent
  RelFormProd_CustoTotal  NUMERIC(18,4),
  RelFormProd_CustoSombra NUMERIC(18,4),   -- inclusion cost
  RelFormProd_CustoMarg   NUMERIC(18,4),   -- exclusion cost
  CONSTRAINT PK_RELFORMPROD PRIMARY KEY (Form_Id, Prod_Id),
  CONSTRAINT FK_RELFORMPROD_FORM FOREIGN KEY (Form_Id) REFERENCES Form (Form_Id)
    ON DELETE CASCADE,
  CONSTRAINT FK_RELFORMPROD_PROD FOREIGN KEY (Prod_Id) REFERENCES Prod (Prod_Id)
);

/* ------------------------------------------------------------------ RelFormProdNutr
   Composition snapshot of each raw material inside a solution. It hangs on the
   solution, not on the RelFormProd row: removing a raw material from a solution
   keeps its snapshot, removing the solution takes it along. */
CREATE TABLE RelFormProdNutr (
  Form_Id            INTEGER NOT NULL,
  Prod_Id            INTEGER NOT NULL,
  Nutr_Id            INTEGER NOT NULL,
  RelFormProdNutr_Qt NUMERIC(18,6) NOT NULL,
  CONSTRAINT PK_RELFORMPRODNUTR PRIMARY KEY (Form_Id, Prod_Id, Nutr_Id),
  CONSTRAINT FK_RELFORMPRODNUTR_FORM FOREIGN KEY (Form_Id) REFERENCES Form (Form_Id)
    ON DELETE CASCADE,
  CONSTRAINT FK_RELFORMPRODNUTR_PROD FOREIGN KEY (Prod_Id) REFERENCES Prod (Prod_Id),
  CONSTRAINT FK_RELFORMPRODNUTR_NUTR FOREIGN KEY (Nutr_Id) REFERENCES Nutr (Nutr_Id)
);

COMMIT;
