-- Payable titles as the title list and its record keep them: every column the
-- library writes and the host's columns the list reads, the registers the
-- rules read, the tables of a title's detail (occurrences, cost split,
-- attachments), its payments and reversals, and the host's routines of the
-- title package. Tables other files may have created are only extended here.

-- System configuration read by the title rules.
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS moeda_nacional           numeric(5) DEFAULT 1;
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS moeda_estrangeira1       numeric(5);
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS moeda_estrangeira2       numeric(5);
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS utiliza_academico        numeric(1) DEFAULT 0;
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS utiliza_replicacao_dados numeric(1) DEFAULT 0;
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS aprovacao_pagamento      numeric(1) DEFAULT 0;
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS recibo_titulo_pagar      numeric(1) DEFAULT 0;

ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS codigo_indice numeric(5) DEFAULT 1;

-- Companies a database user may work with; the session sees its login's rows.
CREATE TABLE IF NOT EXISTS zorva.empresa_permitida_usuario (
  usuario        varchar(60) NOT NULL,
  codigo_empresa numeric(10) NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);
CREATE OR REPLACE VIEW zorva.empresas_permitidas AS
  SELECT codigo_empresa FROM zorva.empresa_permitida_usuario
   WHERE usuario = upper(session_user::text);
CREATE OR REPLACE FUNCTION zorva.permissao_empresa(p_empresa numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM zorva.empresas_permitidas WHERE codigo_empresa = p_empresa)
              THEN 1 ELSE 0 END
$$;

-- Currencies and their daily values.
CREATE TABLE IF NOT EXISTS zorva_fin.indice (
  codigo_indice numeric(5) PRIMARY KEY,
  descricao     varchar(60),
  cifra         varchar(5),
  mascara       varchar(20)
);
CREATE TABLE IF NOT EXISTS zorva_fin.cotacao_indice (
  codigo_indice numeric(5) NOT NULL,
  data          date NOT NULL,
  valor         numeric(15,4) NOT NULL,
  PRIMARY KEY (codigo_indice, data)
);

-- Title species and who may use them.
CREATE TABLE IF NOT EXISTS zorva_fin.especie_titulo (
  sequencial_especie_titulo numeric(10) PRIMARY KEY,
  codigo_especie            varchar(5) NOT NULL,
  descricao                 varchar(60)
);
CREATE TABLE IF NOT EXISTS zorva_fin.especie_titulo_usuario (
  id_especie_titulo numeric(10) NOT NULL,
  usuario           varchar(60) NOT NULL,
  PRIMARY KEY (id_especie_titulo, usuario)
);

-- Financial parameters per company.
CREATE TABLE IF NOT EXISTS zorva_fin.parametros (
  codigo_empresa numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.parametros ADD COLUMN IF NOT EXISTS codigo_empresa_local_tit_pagar numeric(10);
ALTER TABLE zorva_fin.parametros ADD COLUMN IF NOT EXISTS dias_vencimento_futuro_pagar   numeric(5) DEFAULT 0;
ALTER TABLE zorva_fin.parametros ADD COLUMN IF NOT EXISTS altera_titulo_pagar            numeric(1) DEFAULT 0;

CREATE TABLE IF NOT EXISTS zorva_fis.parametro_contabil (
  nome    varchar(60) PRIMARY KEY,
  valor_n numeric(15)
);

-- Employees: the payable-title flags by database user name.
CREATE TABLE IF NOT EXISTS zorva_rh.funcionario (
  id_funcionario numeric(10) PRIMARY KEY,
  nome           varchar(100),
  username       varchar(60)
);
ALTER TABLE zorva_rh.funcionario ADD COLUMN IF NOT EXISTS visualizar_titulo_pagar numeric(1) DEFAULT 0;
CREATE INDEX IF NOT EXISTS funcionario_username ON zorva_rh.funcionario (username);

-- Suppliers and customers as the list shows them.
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS nome_fantasia varchar(60);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS situacao      varchar(1) DEFAULT 'A';
CREATE TABLE IF NOT EXISTS zorva_fin.cliente (
  codigo_cliente numeric(10) PRIMARY KEY,
  razao_social   varchar(100),
  cgc            varchar(20),
  tipo_pessoa    varchar(1)
);

-- Bank accounts of an entity for a favoured entity.
CREATE TABLE IF NOT EXISTS zorva_fin.conta_corrente_entidade (
  id_conta_corrente_entidade numeric(15) PRIMARY KEY,
  id_entidade                numeric(15) NOT NULL,
  id_entidade_favorecido     numeric(15)
);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS tipo_pessoa    varchar(1);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS cnpj_cpf       varchar(20);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS codigo_banco   numeric(5);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS codigo_agencia varchar(10);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS digito_agencia varchar(2);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS conta_corrente varchar(20);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS digito_conta   varchar(2);
CREATE INDEX IF NOT EXISTS conta_corrente_entidade_entidades
  ON zorva_fin.conta_corrente_entidade (id_entidade, id_entidade_favorecido);

-- Contracts and academic enrolments a title may come from.
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_contrato (
  id_tipo_contrato numeric(10) PRIMARY KEY,
  tipo             varchar(2)
);
CREATE TABLE IF NOT EXISTS zorva_fin.contrato (
  id_contrato       numeric(15) PRIMARY KEY,
  id_tipo_contrato  numeric(10),
  codigo_fornecedor numeric(10)
);
CREATE TABLE IF NOT EXISTS zorva_acad.curso (
  id_curso       numeric(10) PRIMARY KEY,
  codigo_empresa numeric(10)
);
CREATE TABLE IF NOT EXISTS zorva_acad.serie (
  id_serie numeric(10) PRIMARY KEY,
  id_curso numeric(10)
);
CREATE TABLE IF NOT EXISTS zorva_acad.matricula (
  id_matricula           numeric(15) PRIMARY KEY,
  id_serie               numeric(10),
  id_pessoa_contratante  numeric(15)
);

-- Sales orders reached through a title's incoming invoice.
CREATE TABLE IF NOT EXISTS zorva_ven.ordem_venda (
  id_ordem_venda                numeric(15) PRIMARY KEY,
  numero_referencia_frigorifico varchar(30),
  numero_referencia_cliente     varchar(30)
);
CREATE TABLE IF NOT EXISTS zorva_ven.invoice (
  id_invoice     numeric(15) PRIMARY KEY,
  id_ordem_venda numeric(15)
);
CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada_invoice (
  sequencial_nota_entrada numeric(15) NOT NULL,
  id_invoice              numeric(15) NOT NULL
);
CREATE INDEX IF NOT EXISTS nota_entrada_invoice_nota ON zorva_mat.nota_entrada_invoice (sequencial_nota_entrada);
CREATE TABLE IF NOT EXISTS zorva_mat.vencimentos_nota (
  sequencial_nota_entrada numeric(15) NOT NULL,
  sequencial_titulo_pagar numeric(15)
);
CREATE INDEX IF NOT EXISTS vencimentos_nota_titulo ON zorva_mat.vencimentos_nota (sequencial_titulo_pagar);

-- The title: every column the library writes, and the host's own.
ALTER TABLE zorva_fin.titulo_pagar
  ADD COLUMN IF NOT EXISTS codigo_empresa_local          numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_favorecido             numeric(10),
  ADD COLUMN IF NOT EXISTS id_conta_corrente_entidade    numeric(15),
  ADD COLUMN IF NOT EXISTS razao_social_favorecido       varchar(100),
  ADD COLUMN IF NOT EXISTS tipo_pessoa_favorecido        varchar(1),
  ADD COLUMN IF NOT EXISTS cnpj_cpf_favorecido           varchar(20),
  ADD COLUMN IF NOT EXISTS codigo_banco_fornecedor       numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_agencia_fornecedor     numeric(10),
  ADD COLUMN IF NOT EXISTS digito_agencia_fornecedor     varchar(2),
  ADD COLUMN IF NOT EXISTS conta_corrente_fornecedor     numeric(20),
  ADD COLUMN IF NOT EXISTS digito_conta_fornecedor       varchar(2),
  ADD COLUMN IF NOT EXISTS tipo_conta                    varchar(2),
  ADD COLUMN IF NOT EXISTS sequencial_especie_titulo     numeric(10),
  ADD COLUMN IF NOT EXISTS documento                     varchar(30),
  ADD COLUMN IF NOT EXISTS observacao                    varchar(2000),
  ADD COLUMN IF NOT EXISTS codigo_objeto_custo           numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empenho                numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_banco                  numeric(5),
  ADD COLUMN IF NOT EXISTS codigo_usuario                numeric(10),
  ADD COLUMN IF NOT EXISTS usuario_criacao               varchar(60),
  ADD COLUMN IF NOT EXISTS juros_multa                   numeric(9,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS juros_mora                    numeric(9,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_juros                   numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS valor_carteira                numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_fechamento_cambio        timestamp,
  ADD COLUMN IF NOT EXISTS valor_fechamento_cambio       numeric(15,4) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_contrato_cambio            numeric(15),
  ADD COLUMN IF NOT EXISTS modalidade_pagamento          varchar(2) DEFAULT '00',
  ADD COLUMN IF NOT EXISTS carteira                      varchar(5),
  ADD COLUMN IF NOT EXISTS nosso_numero                  varchar(30),
  ADD COLUMN IF NOT EXISTS fator_vencimento              varchar(4),
  ADD COLUMN IF NOT EXISTS digito_codigo_barra           varchar(1),
  ADD COLUMN IF NOT EXISTS campo_livre                   varchar(25),
  ADD COLUMN IF NOT EXISTS valor_documento               numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo_documento                varchar(5),
  ADD COLUMN IF NOT EXISTS finalidade_doc                varchar(3),
  ADD COLUMN IF NOT EXISTS instrucao                     varchar(100),
  ADD COLUMN IF NOT EXISTS sequencial_nota_entrada       numeric(15),
  ADD COLUMN IF NOT EXISTS id_adiantamento_fornecedor    numeric(15),
  ADD COLUMN IF NOT EXISTS sequencial_romaneio           numeric(15),
  ADD COLUMN IF NOT EXISTS id_contrato                   numeric(15),
  ADD COLUMN IF NOT EXISTS id_cte_viagem                 numeric(15),
  ADD COLUMN IF NOT EXISTS sequencial_tributacao_entrada numeric(15),
  ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_dev     numeric(15),
  ADD COLUMN IF NOT EXISTS id_boletim_ocorrencia_gnre    numeric(15),
  ADD COLUMN IF NOT EXISTS compra_gado_aprovada          numeric(1),
  -- maintained by the host
  ADD COLUMN IF NOT EXISTS valor_pago                    numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS usuario_baixa                 varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa             numeric(5),
  ADD COLUMN IF NOT EXISTS justificativa                 varchar(200),
  ADD COLUMN IF NOT EXISTS situacao_aprovacao            varchar(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS usuario_aprovacao_pagto       varchar(60),
  ADD COLUMN IF NOT EXISTS data_aprovacao_pagto          timestamp,
  ADD COLUMN IF NOT EXISTS codigo_cliente                numeric(10),
  ADD COLUMN IF NOT EXISTS pedido_cheque                 numeric(1),
  ADD COLUMN IF NOT EXISTS status_pagfor                 varchar(2),
  ADD COLUMN IF NOT EXISTS data_baixa_pagfor             timestamp,
  ADD COLUMN IF NOT EXISTS usuario_redirecionamento      varchar(60),
  ADD COLUMN IF NOT EXISTS data_redirecionamento         timestamp,
  ADD COLUMN IF NOT EXISTS data_integracao               timestamp,
  ADD COLUMN IF NOT EXISTS data_envio                    timestamp,
  ADD COLUMN IF NOT EXISTS data_criacao                  timestamp DEFAULT LOCALTIMESTAMP,
  ADD COLUMN IF NOT EXISTS excluir_fluxo_caixa           numeric(1),
  ADD COLUMN IF NOT EXISTS id_integracao_contabil        numeric(15),
  ADD COLUMN IF NOT EXISTS titulo_icms_frete             numeric(1),
  ADD COLUMN IF NOT EXISTS pagamento_antecipado_liberado numeric(1),
  ADD COLUMN IF NOT EXISTS numero_recno_dataflex         numeric(15),
  ADD COLUMN IF NOT EXISTS finalidade_cheque             varchar(60),
  ADD COLUMN IF NOT EXISTS finalidade_titulo             varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_representante          numeric(10),
  ADD COLUMN IF NOT EXISTS ano_nosso_numero              numeric(4);
-- The list reads by company, by state and date, by supplier and by species.
CREATE INDEX IF NOT EXISTS titulo_pagar_vencimento ON zorva_fin.titulo_pagar (data_vencimento) WHERE data_baixa IS NULL;
CREATE INDEX IF NOT EXISTS titulo_pagar_empresa ON zorva_fin.titulo_pagar (codigo_empresa);
CREATE INDEX IF NOT EXISTS titulo_pagar_fornecedor ON zorva_fin.titulo_pagar (codigo_fornecedor);
CREATE INDEX IF NOT EXISTS titulo_pagar_baixa ON zorva_fin.titulo_pagar (data_baixa);

-- Approval acts of a title (A approval, V check, R rejection).
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar_aprovacao (
  sequencial_titulo_pagar numeric(15) NOT NULL,
  tipo                    varchar(1) NOT NULL,
  usuario                 varchar(60),
  data                    timestamp
);
CREATE INDEX IF NOT EXISTS titulo_pagar_aprovacao_titulo ON zorva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar);

-- Occurrences of a title and their types.
CREATE TABLE IF NOT EXISTS zorva_fin.ocorrencia_pagar (
  id_ocorrencia_pagar numeric(10) PRIMARY KEY,
  descricao           varchar(60),
  tipo_complemento    varchar(1),
  campo_modificacao   varchar(1),
  tipo_modificacao    varchar(1),
  atualiza_titulo     numeric(1) DEFAULT 0
);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_historico_ocorrencia;
CREATE TABLE IF NOT EXISTS zorva_fin.historico_ocorrencia (
  id_historico_ocorrencia numeric(15) PRIMARY KEY,
  sequencial_titulo_pagar numeric(15) NOT NULL REFERENCES zorva_fin.titulo_pagar,
  id_ocorrencia_pagar     numeric(10) NOT NULL REFERENCES zorva_fin.ocorrencia_pagar,
  complemento             varchar(100),
  data_criacao            timestamp DEFAULT LOCALTIMESTAMP
);
CREATE INDEX IF NOT EXISTS historico_ocorrencia_titulo ON zorva_fin.historico_ocorrencia (sequencial_titulo_pagar);

-- Cost split and attachments of a title.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_custo_titulo_pagar;
CREATE TABLE IF NOT EXISTS zorva_fin.custo_titulo_pagar (
  id_custo_titulo_pagar   numeric(15) PRIMARY KEY,
  sequencial_titulo_pagar numeric(15) NOT NULL REFERENCES zorva_fin.titulo_pagar,
  codigo_empenho          numeric(10),
  valor                   numeric(15,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS custo_titulo_pagar_titulo ON zorva_fin.custo_titulo_pagar (sequencial_titulo_pagar);
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_pagar_anexos;
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar_anexos (
  id_titulo_pagar_anexos  numeric(15) PRIMARY KEY,
  sequencial_titulo_pagar numeric(15) NOT NULL REFERENCES zorva_fin.titulo_pagar
);
CREATE INDEX IF NOT EXISTS titulo_pagar_anexos_titulo ON zorva_fin.titulo_pagar_anexos (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS titulo_pagar_modalidade_titulo ON zorva_fin.titulo_pagar_modalidade (sequencial_titulo_pagar);
CREATE INDEX IF NOT EXISTS item_pagamento_eletronico_titulo ON zorva_fin.item_pagamento_eletronico (sequencial_titulo_pagar);
ALTER TABLE zorva_fin.titulo_pagar_modalidade ADD COLUMN IF NOT EXISTS descricao_modalidade varchar(100);

-- Exchange contracts of a title.
CREATE TABLE IF NOT EXISTS zorva_fin.contrato_cambio (
  id_contrato_cambio      numeric(15) PRIMARY KEY,
  sequencial_titulo_pagar numeric(15) NOT NULL,
  valor_cambio            numeric(15,4) NOT NULL
);
CREATE INDEX IF NOT EXISTS contrato_cambio_titulo ON zorva_fin.contrato_cambio (sequencial_titulo_pagar);

-- Bank movements (written by the host) and the payments of titles. A reversal
-- is one ESTORNO_PAGAMENTO row (the reversed movement and the one it
-- generated) with one ESTORNO_PAGAMENTO_TITULO row per title; the reversed
-- payment leaves PAGAMENTO_TITULO, so the pair nets to nothing wherever
-- payments are summed.
CREATE TABLE IF NOT EXISTS zorva_fin.movimento_bancario (
  sequencial_movimento_bancario numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_fin.movimento_bancario ADD COLUMN IF NOT EXISTS sequencial_conta_corrente numeric(10);
ALTER TABLE zorva_fin.movimento_bancario ADD COLUMN IF NOT EXISTS codigo_especie_movimento  varchar(5);
ALTER TABLE zorva_fin.movimento_bancario ADD COLUMN IF NOT EXISTS documento                 varchar(30);
ALTER TABLE zorva_fin.movimento_bancario ADD COLUMN IF NOT EXISTS data                      timestamp;
ALTER TABLE zorva_fin.movimento_bancario ADD COLUMN IF NOT EXISTS valor                     numeric(15,2);
ALTER TABLE zorva_fin.movimento_bancario ADD COLUMN IF NOT EXISTS situacao                  varchar(1);
CREATE TABLE IF NOT EXISTS zorva_fin.pagamento_titulo (
  id_pagamento_titulo           numeric(15) PRIMARY KEY,
  sequencial_titulo_pagar       numeric(15) NOT NULL REFERENCES zorva_fin.titulo_pagar,
  sequencial_movimento_bancario numeric(15),
  data                          timestamp NOT NULL,
  valor_bruto                   numeric(15,2) DEFAULT 0,
  valor_liquido                 numeric(15,2) DEFAULT 0,
  moeda_pagamento               numeric(5) DEFAULT 1,
  id_titulo_pagar_modalidade    numeric(15)
);
CREATE INDEX IF NOT EXISTS pagamento_titulo_titulo ON zorva_fin.pagamento_titulo (sequencial_titulo_pagar);
CREATE TABLE IF NOT EXISTS zorva_fin.pagamento_fatura (
  id_pagamento_fatura     numeric(15) PRIMARY KEY,
  sequencial_titulo_pagar numeric(15) NOT NULL REFERENCES zorva_fin.titulo_pagar,
  data                    timestamp NOT NULL,
  valor_liquido           numeric(15,2) DEFAULT 0
);
CREATE INDEX IF NOT EXISTS pagamento_fatura_titulo ON zorva_fin.pagamento_fatura (sequencial_titulo_pagar);
CREATE TABLE IF NOT EXISTS zorva_fin.estorno_pagamento (
  id_estorno_pagamento   numeric(15) PRIMARY KEY,
  id_movimento_estornado numeric(15) NOT NULL,
  id_movimento_gerado    numeric(15) NOT NULL,
  data                   timestamp DEFAULT LOCALTIMESTAMP
);
CREATE TABLE IF NOT EXISTS zorva_fin.estorno_pagamento_titulo (
  id_estorno_pagamento    numeric(15) NOT NULL REFERENCES zorva_fin.estorno_pagamento,
  sequencial_titulo_pagar numeric(15) NOT NULL REFERENCES zorva_fin.titulo_pagar,
  valor_bruto             numeric(15,2) DEFAULT 0,
  valor_liquido           numeric(15,2) DEFAULT 0,
  moeda_pagamento         numeric(5) DEFAULT 1
);
CREATE INDEX IF NOT EXISTS estorno_pagamento_titulo_titulo ON zorva_fin.estorno_pagamento_titulo (sequencial_titulo_pagar);

-- The package's routines are PL/pgSQL so that their statements are planned
-- once per session: the list calls them for every row it shows.

-- ZORVA_FIN.VALOR_INDICE: the index's value on a date (its latest value up to
-- that day); 1 for the national currency and for an index without values.
CREATE OR REPLACE FUNCTION zorva_fin.valor_indice(p_indice numeric, p_data timestamp) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v numeric;
BEGIN
  IF p_indice IS NULL OR p_indice = (SELECT c.moeda_nacional FROM zorva.config_zorva c LIMIT 1) THEN
    RETURN 1;
  END IF;
  SELECT c.valor INTO v FROM zorva_fin.cotacao_indice c
   WHERE c.codigo_indice = p_indice AND c.data <= p_data::date ORDER BY c.data DESC LIMIT 1;
  RETURN COALESCE(v, 1);
END $$;

-- ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO: the net amounts paid on the title,
-- directly and through invoices.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valor_pago(p_titulo numeric) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN COALESCE((SELECT sum(valor_liquido) FROM zorva_fin.pagamento_titulo WHERE sequencial_titulo_pagar = p_titulo), 0)
       + COALESCE((SELECT sum(valor_liquido) FROM zorva_fin.pagamento_fatura WHERE sequencial_titulo_pagar = p_titulo), 0);
END $$;

-- VALOR_ABERTO: value less rebate less what was paid; 0 once settled.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valor_aberto(p_titulo numeric, p_data timestamp DEFAULT NULL)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  t record;
BEGIN
  SELECT data_baixa, valor, abatimento INTO t FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = p_titulo;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF t.data_baixa IS NOT NULL THEN
    RETURN 0;
  END IF;
  RETURN COALESCE(t.valor, 0) - greatest(COALESCE(t.abatimento, 0), 0) - zorva_fin.pkg_titulo_pagar__valor_pago(p_titulo);
END $$;

-- VALOR_LIQUIDADO: paid up to the date in that currency; direct payments count
-- in their own currency, invoice payments in the title's currency when it is
-- the first foreign currency of the configuration, else in the national one.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valor_liquidado(p_titulo numeric, p_data timestamp, p_moeda numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  direto numeric;
  fatura numeric := 0;
  moeda_fatura numeric;
BEGIN
  SELECT sum(p.valor_liquido) INTO direto FROM zorva_fin.pagamento_titulo p
   WHERE p.sequencial_titulo_pagar = p_titulo AND p.moeda_pagamento = p_moeda AND p.data < p_data::date + 1;
  SELECT CASE WHEN t.codigo_indice = c.moeda_estrangeira1 THEN t.codigo_indice ELSE c.moeda_nacional END INTO moeda_fatura
    FROM zorva_fin.titulo_pagar t, (SELECT moeda_nacional, moeda_estrangeira1 FROM zorva.config_zorva LIMIT 1) c
   WHERE t.sequencial_titulo_pagar = p_titulo;
  IF moeda_fatura = p_moeda THEN
    SELECT COALESCE(sum(f.valor_liquido), 0) INTO fatura FROM zorva_fin.pagamento_fatura f
     WHERE f.sequencial_titulo_pagar = p_titulo AND f.data < p_data::date + 1;
  END IF;
  RETURN COALESCE(direto, 0) + fatura;
END $$;

-- VALOR_ATUALIZADO: what the open title costs on the date: the open amount,
-- fine and late interest after the due date (a due date on the weekend counts
-- from the Monday after it), interest, less the discounts (only one of them
-- when the title has a rebate), plus the boleto fee; 0 once settled. A title
-- without a due date is never late.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__valor_atualizado(p_titulo numeric, p_data timestamp)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  t record;
  hoje date := p_data::date;
  venc date;
  bruto numeric;
  datado numeric := 0;
  diario numeric := 0;
  liquido numeric;
BEGIN
  SELECT * INTO t FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar = p_titulo;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF t.data_baixa IS NOT NULL THEN
    RETURN round(0, 4);
  END IF;
  venc := t.data_vencimento_original::date;
  IF venc IS NOT NULL AND extract(isodow FROM hoje) = 1 AND hoje - venc IN (1, 2) THEN
    venc := hoje;
  END IF;
  bruto := COALESCE(t.valor, 0) - greatest(COALESCE(t.abatimento, 0), 0) - zorva_fin.pkg_titulo_pagar__valor_pago(p_titulo);
  IF venc IS NOT NULL AND hoje > venc THEN
    bruto := bruto + CASE WHEN t.multa > 0 THEN t.multa ELSE 0 END
                   + CASE WHEN t.mora_diaria > 0 THEN (hoje - venc) * t.mora_diaria ELSE 0 END;
  END IF;
  bruto := bruto + CASE WHEN t.valor_juros > 0 THEN t.valor_juros ELSE 0 END;
  IF t.data_desconto IS NOT NULL AND t.data_desconto::date >= hoje AND t.desconto > 0 THEN
    datado := CASE WHEN t.tipo_desconto = 'P' THEN round(t.desconto / 100 * t.valor, 4) ELSE t.desconto END;
  END IF;
  IF t.data_vencimento_original IS NOT NULL AND t.data_vencimento_original::date > hoje AND t.desconto_diario > 0 THEN
    diario := t.desconto_diario * (t.data_vencimento_original::date - hoje);
  END IF;
  IF COALESCE(t.abatimento, 0) <= 0 THEN
    liquido := bruto - datado - diario;
  ELSIF datado > 0 THEN
    liquido := bruto - datado;
  ELSE
    liquido := bruto - diario;
  END IF;
  RETURN round(liquido + COALESCE(t.taxa_boleto, 0), 4);
END $$;

-- ZORVA_FIN.DESCRICAO_TITULO: who the title pays: the favoured supplier when
-- there is one, else the customer or the supplier.
CREATE OR REPLACE FUNCTION zorva_fin.descricao_titulo(p_titulo numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(fav.razao_social, cli.razao_social, f.razao_social)
    FROM zorva_fin.titulo_pagar t
    LEFT JOIN zorva_mat.fornecedor fav ON fav.codigo_fornecedor = t.codigo_favorecido AND t.codigo_favorecido > 0
    LEFT JOIN zorva_fin.cliente cli ON cli.codigo_cliente = t.codigo_cliente
    LEFT JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
   WHERE t.sequencial_titulo_pagar = p_titulo
$$;
