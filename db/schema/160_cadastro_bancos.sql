-- Bank register: the rest of the bank row (cheque layout, boleto and
-- collection columns the host keeps), statement mappings, financial products,
-- boleto homologation and the bar-code layouts with their fields.

ALTER TABLE zorva_fin.banco
  ADD COLUMN IF NOT EXISTS tipo_numeracao_boleto        varchar(1) DEFAULT 'B',
  ADD COLUMN IF NOT EXISTS numero_documento_boleto      varchar(1) DEFAULT 'T',
  -- Cheque layout: what the cheque print reads starts at 0 (the print refuses
  -- a layout left at 0); the post-dating position and the printer digit stay empty.
  ADD COLUMN IF NOT EXISTS quantidade_linhas            numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS largura                      numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS quantidade_cheques           numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS impressao_oitavos            numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS digito_impressora_cheque     varchar(2),
  ADD COLUMN IF NOT EXISTS linha_valor                  numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_valor                 numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS linha_extenso1               numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_extenso1              numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS linha_extenso2               numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_extenso2              numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS linha_nominal                numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_nominal               numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS linha_data                   numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_data                  numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS linha_ano                    numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_ano                   numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ano_quantidade_casas         numeric(1) DEFAULT 4,
  ADD COLUMN IF NOT EXISTS linha_vencimento             numeric(5),
  ADD COLUMN IF NOT EXISTS coluna_vencimento            numeric(5),
  ADD COLUMN IF NOT EXISTS descricao_vencimento         varchar(30) DEFAULT 'BOM PARA ',
  ADD COLUMN IF NOT EXISTS coluna_valor_cheque2         numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_extenso1_cheque2      numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_extenso2_cheque2      numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_nominal_cheque2       numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_data_cheque2          numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_ano_cheque2           numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_valor_cheque3         numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_extenso1_cheque3      numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_extenso2_cheque3      numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_nominal_cheque3       numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_data_cheque3          numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS coluna_ano_cheque3           numeric(5) DEFAULT 0,
  -- Kept by the host; the register writes them back as it read them.
  ADD COLUMN IF NOT EXISTS taxa                         numeric(15,2),
  ADD COLUMN IF NOT EXISTS endereco                     varchar(100),
  ADD COLUMN IF NOT EXISTS cidade                       varchar(60),
  ADD COLUMN IF NOT EXISTS cep                          varchar(10),
  ADD COLUMN IF NOT EXISTS sequencial_conta_garantida   numeric(10),
  ADD COLUMN IF NOT EXISTS incide_fluxo                 numeric(1),
  ADD COLUMN IF NOT EXISTS sequencial_conta_cobranca    numeric(10),
  -- Read by the register, never written by it.
  ADD COLUMN IF NOT EXISTS procedure_imprime_boleto     varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_empresa_banco         varchar(20),
  ADD COLUMN IF NOT EXISTS digito_empresa_banco         varchar(2),
  ADD COLUMN IF NOT EXISTS pos_id_titulo_codigo_barra   numeric(3),
  ADD COLUMN IF NOT EXISTS tam_id_titulo_codigo_barra   numeric(3),
  ADD COLUMN IF NOT EXISTS observacao_boleto            varchar(500),
  ADD COLUMN IF NOT EXISTS numero_boleto                numeric(15),
  ADD COLUMN IF NOT EXISTS remessa_cobranca_eletronica  varchar(60),
  ADD COLUMN IF NOT EXISTS retorno_cobranca_eletronica  varchar(60),
  ADD COLUMN IF NOT EXISTS prefixo_remessa              varchar(10),
  ADD COLUMN IF NOT EXISTS extensao_remessa             varchar(5),
  ADD COLUMN IF NOT EXISTS prefixo_retorno              varchar(10),
  ADD COLUMN IF NOT EXISTS extensao_retorno             varchar(5),
  ADD COLUMN IF NOT EXISTS local_pagamento              varchar(200),
  ADD COLUMN IF NOT EXISTS prefixo_boleto               varchar(10),
  ADD COLUMN IF NOT EXISTS versao_leiaute_arquivo       varchar(3),
  ADD COLUMN IF NOT EXISTS versao_leiaute_lote          varchar(3),
  ADD COLUMN IF NOT EXISTS densidade_gravacao           varchar(5);

-- The account whose homologation also covers this one.
ALTER TABLE zorva_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS seq_conta_correspondente numeric(10) REFERENCES zorva_fin.conta_corrente;

-- Accounts whose boleto layout the bank has homologated.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_homologacao_boleto;
CREATE TABLE IF NOT EXISTS zorva_fin.homologacao_boleto (
  id_homologacao_boleto     numeric(10) PRIMARY KEY DEFAULT nextval('zorva_fin.sq_homologacao_boleto'),
  sequencial_conta_corrente numeric(10) NOT NULL REFERENCES zorva_fin.conta_corrente,
  data_homologacao          timestamp
);
CREATE INDEX IF NOT EXISTS homologacao_boleto_conta ON zorva_fin.homologacao_boleto (sequencial_conta_corrente);

-- Movement kinds ('C' credit, 'D' debit) and the bank histories under them.
CREATE TABLE IF NOT EXISTS zorva_fin.especie_movimento (
  codigo_especie_movimento varchar(3) PRIMARY KEY,
  descricao                varchar(60),
  tipo                     varchar(1) NOT NULL CHECK (tipo IN ('C', 'D'))
);
CREATE TABLE IF NOT EXISTS zorva_fin.historico_bancario (
  codigo_historico_bancario numeric(10) PRIMARY KEY,
  descricao                 varchar(60) NOT NULL,
  codigo_especie_movimento  varchar(3) REFERENCES zorva_fin.especie_movimento
);

-- Statement mapping: a text found in the bank's statement and the histories
-- its credits and debits take.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_histor_conciliacao_extrato;
CREATE TABLE IF NOT EXISTS zorva_fin.historico_conciliacao_extrato (
  id_histor_conciliacao_extrato numeric(10) PRIMARY KEY,
  codigo_banco                  numeric(5) NOT NULL REFERENCES zorva_fin.banco,
  historico_correspondente      varchar(100) NOT NULL,
  codigo_historico_bancario     numeric(10) REFERENCES zorva_fin.historico_bancario,
  codigo_historico_bancario_deb numeric(10) REFERENCES zorva_fin.historico_bancario,
  atualiza_extrato              numeric(1) DEFAULT 1,
  forma_busca_hist_bancario     numeric(1) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS historico_conciliacao_extrato_banco ON zorva_fin.historico_conciliacao_extrato (codigo_banco);

-- Financial products and the banks that offer them.
CREATE TABLE IF NOT EXISTS zorva_fin.produto_financeiro (
  id_produto_financeiro numeric(10) PRIMARY KEY,
  descricao             varchar(100) NOT NULL
);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_banco_produto_financeiro;
CREATE TABLE IF NOT EXISTS zorva_fin.banco_produto_financeiro (
  id_banco_produto_financeiro numeric(10) PRIMARY KEY,
  id_produto_financeiro       numeric(10) NOT NULL REFERENCES zorva_fin.produto_financeiro,
  codigo_banco                numeric(5) NOT NULL REFERENCES zorva_fin.banco,
  UNIQUE (codigo_banco, id_produto_financeiro)
);

-- Bar-code layouts of a bank and their fields.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_tipo_codbar;
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_codbar (
  id_tipo_codbar      numeric(10) PRIMARY KEY,
  codigo_banco        numeric(5) NOT NULL REFERENCES zorva_fin.banco,
  descricao           varchar(60),
  codigo_barra_padrao numeric(1) NOT NULL DEFAULT 0
);
-- One default layout per bank, decided by the database (two sessions marking
-- two layouts at once cannot both succeed).
CREATE UNIQUE INDEX IF NOT EXISTS tipo_codbar_um_padrao
  ON zorva_fin.tipo_codbar (codigo_banco) WHERE codigo_barra_padrao = 1;

CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_config_boleto;
CREATE TABLE IF NOT EXISTS zorva_fin.config_boleto (
  sequencial_config_boleto numeric(10) PRIMARY KEY,
  id_tipo_codbar           numeric(10) NOT NULL REFERENCES zorva_fin.tipo_codbar,
  codigo_banco             numeric(5) REFERENCES zorva_fin.banco,
  tipo                     numeric(1) NOT NULL DEFAULT 0 CHECK (tipo IN (0, 1)),
  ordem                    numeric(5),
  descricao                varchar(60),
  nome_campo               varchar(60) NOT NULL,
  posicao                  numeric(3),
  tamanho                  numeric(3)
);
CREATE INDEX IF NOT EXISTS config_boleto_tipo ON zorva_fin.config_boleto (id_tipo_codbar, tipo, ordem);

CREATE OR REPLACE VIEW zorva_fin.v_config_boleto AS
  SELECT c.sequencial_config_boleto, c.id_tipo_codbar, c.codigo_banco, c.tipo, c.ordem, c.descricao,
         c.nome_campo, c.posicao, c.tamanho,
         CASE c.tipo WHEN 0 THEN 'Código Barra' WHEN 1 THEN 'Linha Digitável' END::varchar(20) AS descricao_tipo
    FROM zorva_fin.config_boleto c;

-- The columns of a payment part a bar-code field may fill: every column of
-- the row but its key and its title.
CREATE OR REPLACE VIEW zorva_fin.v_coluna_titulo_pagar_modalidade AS
  SELECT upper(c.column_name)::varchar(60) AS column_name, c.ordinal_position
    FROM information_schema.columns c
   WHERE c.table_schema = 'zorva_fin' AND c.table_name = 'titulo_pagar_modalidade'
     AND c.column_name NOT IN ('id_titulo_pagar_modalidade', 'sequencial_titulo_pagar');

-- Copies a bar-code layout with its fields to another bank; the new layout is
-- not the destination's default. Returns the new layout's id, or null when the
-- source layout or the destination bank does not exist (nothing copied).
CREATE OR REPLACE FUNCTION zorva_fin.copia_tipo_codbar(p_id_tipo_codbar_origem numeric, p_codigo_banco_destino numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
  v_descricao zorva_fin.tipo_codbar.descricao%TYPE;
  v_novo      numeric;
BEGIN
  SELECT descricao INTO v_descricao FROM zorva_fin.tipo_codbar WHERE id_tipo_codbar = p_id_tipo_codbar_origem;
  IF NOT FOUND OR NOT EXISTS (SELECT 1 FROM zorva_fin.banco WHERE codigo_banco = p_codigo_banco_destino) THEN
    RETURN NULL;
  END IF;
  v_novo := nextval('zorva_fin.sq_tipo_codbar');
  INSERT INTO zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao)
  VALUES (v_novo, p_codigo_banco_destino, v_descricao, 0);
  INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, ordem, descricao,
                                       nome_campo, posicao, tamanho, tipo)
  SELECT nextval('zorva_fin.sq_config_boleto'), v_novo, p_codigo_banco_destino, c.ordem, c.descricao,
         c.nome_campo, c.posicao, c.tamanho, c.tipo
    FROM zorva_fin.config_boleto c
   WHERE c.id_tipo_codbar = p_id_tipo_codbar_origem
   ORDER BY c.tipo, c.ordem, c.sequencial_config_boleto;
  RETURN v_novo;
END $$;
