-- Payable titles and suppliers: the columns every subsystem reads. Other files
-- extend these tables with the columns their own parts need
-- (ALTER TABLE ... ADD COLUMN IF NOT EXISTS).
CREATE TABLE IF NOT EXISTS zorva_mat.fornecedor (
  codigo_fornecedor numeric(10) PRIMARY KEY,
  razao_social      varchar(100)
);

CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar (
  sequencial_titulo_pagar numeric(15) PRIMARY KEY,
  numero_titulo           varchar(30),
  codigo_fornecedor       numeric(10),
  codigo_empresa          numeric(10)
);
