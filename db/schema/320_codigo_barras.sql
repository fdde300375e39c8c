-- The bar-code reader's settings and the columns bills fill.
-- The host's device parameters per company and workstation; the library reads
-- the bar-code reader's serial port settings from it.
CREATE TABLE IF NOT EXISTS zorva_pcp.parametro_balanca (
  codigo_empresa numeric(10) NOT NULL,
  estacao        varchar(60) NOT NULL,
  PRIMARY KEY (codigo_empresa, estacao)
);
ALTER TABLE zorva_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS porta_leitor varchar(100);
ALTER TABLE zorva_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_segundos_leitor numeric(6);
ALTER TABLE zorva_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_dados_leitor numeric(1);
ALTER TABLE zorva_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_parada_leitor numeric(2,1);
ALTER TABLE zorva_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS paridade_leitor varchar(20);
ALTER TABLE zorva_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS controle_fluxo_leitor varchar(20);

-- The four blocks of a bill's typed line, each with its own check digit.
ALTER TABLE zorva_fin.titulo_pagar_modalidade ADD COLUMN IF NOT EXISTS linha_digitavel_bloco1 varchar(12);
ALTER TABLE zorva_fin.titulo_pagar_modalidade ADD COLUMN IF NOT EXISTS linha_digitavel_bloco2 varchar(12);
ALTER TABLE zorva_fin.titulo_pagar_modalidade ADD COLUMN IF NOT EXISTS linha_digitavel_bloco3 varchar(12);
ALTER TABLE zorva_fin.titulo_pagar_modalidade ADD COLUMN IF NOT EXISTS linha_digitavel_bloco4 varchar(12);
