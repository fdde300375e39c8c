-- What the first sheet of a receivable title's boleto ('B') or trade bill
-- ('D') carried, written in the statement that gives the boleto its bank
-- number or marks the trade bill printed, so that a sheet printed again can
-- tell the clerk whether the amount or the due date changed since. A title
-- printed before this table existed has no row: what its first sheet carried
-- is not known. No foreign key: the row is written under the title's own
-- lock, and never waits on another the host's transaction holds.
CREATE TABLE IF NOT EXISTS zorva_fin.primeira_impressao (
  sequencial_titulo_receber numeric(15) NOT NULL,
  documento                 varchar(1) NOT NULL CHECK (documento IN ('B', 'D')),
  valor                     numeric(15,2) NOT NULL,
  data_vencimento           date,
  data_impressao            timestamp NOT NULL DEFAULT clock_timestamp(),
  PRIMARY KEY (sequencial_titulo_receber, documento)
);
