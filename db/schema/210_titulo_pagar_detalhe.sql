-- What the payable-title editor reads beyond the title's record: the minimum
-- due terms per company and per commitment, the conversions a title is the
-- destination of, the employee's right to change a locked title's cost
-- split, and every source of the title's payments history (direct, invoice
-- and workflow payments, reversals, return invoices that paid an invoice).

ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS calculo_faturamento    varchar(20);
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS plano_contas_unificado numeric(1) DEFAULT 0;

ALTER TABLE zorva_fin.parametros ADD COLUMN IF NOT EXISTS id_parametro            numeric(10);
ALTER TABLE zorva_fin.parametros ADD COLUMN IF NOT EXISTS dias_minimo_vencimento  numeric(5) DEFAULT 0;
CREATE UNIQUE INDEX IF NOT EXISTS parametros_id_parametro ON zorva_fin.parametros (id_parametro);

-- Minimum due term of a commitment, per company parameters.
CREATE TABLE IF NOT EXISTS zorva_fin.parametros_empenho (
  id_parametro           numeric(10) NOT NULL,
  codigo_empenho         numeric(10) NOT NULL,
  dias_minimo_vencimento numeric(5),
  PRIMARY KEY (id_parametro, codigo_empenho)
);

-- Conversion items: the titles a conversion came from and those it created.
CREATE TABLE IF NOT EXISTS zorva_fin.item_conversao_pagar (
  id_item_conversao_pagar numeric(15) PRIMARY KEY,
  id_conversao_pagar      numeric(15),
  sequencial_titulo_origem  numeric(15),
  sequencial_titulo_destino numeric(15)
);
CREATE INDEX IF NOT EXISTS item_conversao_pagar_destino ON zorva_fin.item_conversao_pagar (sequencial_titulo_destino);

ALTER TABLE zorva_rh.funcionario ADD COLUMN IF NOT EXISTS alterar_distribuicao numeric(1) DEFAULT 0;

-- The payments history's columns.
ALTER TABLE zorva_fin.movimento_bancario ADD COLUMN IF NOT EXISTS usuario_criacao varchar(60);
ALTER TABLE zorva_fin.movimento_bancario ADD COLUMN IF NOT EXISTS data_criacao    timestamp;
ALTER TABLE zorva_fin.pagamento_titulo
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa numeric(5),
  ADD COLUMN IF NOT EXISTS usuario           varchar(60),
  ADD COLUMN IF NOT EXISTS data_criacao      timestamp DEFAULT LOCALTIMESTAMP,
  ADD COLUMN IF NOT EXISTS acrescimo1        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo2        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto1         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto2         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_cotacao     numeric(15,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS observacao        varchar(200);
ALTER TABLE zorva_fin.pagamento_fatura
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa numeric(5),
  ADD COLUMN IF NOT EXISTS usuario           varchar(60),
  ADD COLUMN IF NOT EXISTS data_criacao      timestamp DEFAULT LOCALTIMESTAMP,
  ADD COLUMN IF NOT EXISTS valor_bruto       numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo1        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo2        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto1         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto2         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS observacao        varchar(200);
ALTER TABLE zorva_fin.estorno_pagamento
  ADD COLUMN IF NOT EXISTS usuario_criacao varchar(60),
  ADD COLUMN IF NOT EXISTS data_criacao    timestamp DEFAULT LOCALTIMESTAMP;
ALTER TABLE zorva_fin.estorno_pagamento_titulo
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa numeric(5),
  ADD COLUMN IF NOT EXISTS acrescimo1        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS acrescimo2        numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto1         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS desconto2         numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_cotacao     numeric(15,4) DEFAULT 0;

-- Invoice payments still in the approval workflow (written by the host).
CREATE TABLE IF NOT EXISTS zorva_ger.pagamento_fatura_wf (
  id_pagamento_fatura_wf  numeric(15) PRIMARY KEY,
  sequencial_titulo_pagar numeric(15) NOT NULL,
  situacao                varchar(1) DEFAULT 'P',
  data                    timestamp NOT NULL,
  codigo_tipo_baixa       numeric(5),
  usuario                 varchar(60),
  data_criacao            timestamp DEFAULT LOCALTIMESTAMP,
  valor_bruto             numeric(15,2) DEFAULT 0,
  valor_liquido           numeric(15,2) DEFAULT 0,
  acrescimo1              numeric(15,2) DEFAULT 0,
  acrescimo2              numeric(15,2) DEFAULT 0,
  desconto1               numeric(15,2) DEFAULT 0,
  desconto2               numeric(15,2) DEFAULT 0,
  observacao              varchar(200)
);
CREATE INDEX IF NOT EXISTS pagamento_fatura_wf_titulo ON zorva_ger.pagamento_fatura_wf (sequencial_titulo_pagar);

-- Return invoices and the invoice payments they settled.
CREATE TABLE IF NOT EXISTS zorva_mat.nota_devolucao (
  id_nota_devolucao  numeric(15) PRIMARY KEY,
  numero_nota_saida  numeric(10)
);
CREATE TABLE IF NOT EXISTS zorva_mat.nota_devolucao_abatimento (
  id_nota_devolucao   numeric(15) NOT NULL,
  id_pagamento_fatura numeric(15) NOT NULL
);
CREATE INDEX IF NOT EXISTS nota_devolucao_abatimento_pagamento ON zorva_mat.nota_devolucao_abatimento (id_pagamento_fatura);

-- The minimum due term of a title: the paying location's, replaced by the
-- smallest non-negative minimum of the given commitments under the owning
-- company's parameters. The editor passes every commitment of the title's
-- cost split; a cost-split line check passes its own.
CREATE OR REPLACE FUNCTION zorva_fin.prazo_minimo_vencimento(p_empresa_local numeric, p_empresa numeric, p_empenhos numeric[])
RETURNS integer LANGUAGE plpgsql STABLE AS $$
DECLARE
  minimo integer;
  empenho integer;
BEGIN
  SELECT COALESCE(p.dias_minimo_vencimento, 0) INTO minimo FROM zorva_fin.parametros p WHERE p.codigo_empresa = p_empresa_local;
  SELECT min(pe.dias_minimo_vencimento) INTO empenho
    FROM zorva_fin.parametros_empenho pe
    JOIN zorva_fin.parametros p ON p.id_parametro = pe.id_parametro AND p.codigo_empresa = p_empresa
   WHERE pe.codigo_empenho = ANY (p_empenhos) AND pe.dias_minimo_vencimento >= 0;
  RETURN COALESCE(empenho, minimo, 0);
END $$;

