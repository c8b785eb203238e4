-- Tutorial database: the pages of the Manual window, one row per page of a
-- subject. Run on an empty database created with DEFAULT CHARACTER SET NONE.
-- The key needs ASSUNTO NOT NULL (Firebird refuses a nullable key column).

CREATE TABLE TUTORIAL (
  ASSUNTO VARCHAR(60) NOT NULL,
  PAGINA  INTEGER NOT NULL,
  TEXTO   VARCHAR(1000),
  CONSTRAINT PK_TUTORIAL PRIMARY KEY (ASSUNTO, PAGINA)
);
