-- The title editor's header, origins and payments history: the columns its
-- lookups, exits, linked lists and summary read. Tables other files may have
-- created are only extended here.

-- Configuration: the foreign-currency summary and the favoured party's masks.
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS conta_moeda_internacional numeric(1) DEFAULT 0;
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS mascara_cnpj varchar(30);
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS mascara_cpf  varchar(30);

-- A percentage charge keeps the money unit: 1 % of 33,33 is 0,3333 a day.
ALTER TABLE zorva_fin.titulo_pagar ALTER COLUMN multa       TYPE numeric(15,4);
ALTER TABLE zorva_fin.titulo_pagar ALTER COLUMN mora_diaria TYPE numeric(15,4);

-- The local company an invoice title of a company and user is charged at.
CREATE TABLE IF NOT EXISTS zorva_fin.parametro_local_cobranca (
  codigo_empresa numeric(10) NOT NULL
);
ALTER TABLE zorva_fin.parametro_local_cobranca
  ADD COLUMN IF NOT EXISTS usuario              varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_empresa_local numeric(10);

-- Entities as the supplier lookup sees them.
CREATE OR REPLACE VIEW zorva_ven.v_entidade AS
  SELECT e.id_entidade, e.nome, e.ativa FROM zorva_ven.entidade e;

-- A supplier's financial situation: 'B' blocked, 'L' free.
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS bloqueado numeric(1) DEFAULT 0;
CREATE OR REPLACE FUNCTION zorva_mat.situacao_fornecedor(p_fornecedor numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN COALESCE(f.bloqueado, 0) = 1 THEN 'B' ELSE 'L' END
    FROM zorva_mat.fornecedor f WHERE f.codigo_fornecedor = p_fornecedor
$$;

-- Incoming invoices, their categories and due-date rows.
CREATE TABLE IF NOT EXISTS zorva_mat.categoria_nota_entrada (
  sequencial_categoria_entrada numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_mat.categoria_nota_entrada ADD COLUMN IF NOT EXISTS descricao varchar(60);
CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada (
  sequencial_nota_entrada numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_mat.nota_entrada
  ADD COLUMN IF NOT EXISTS nota_entrada                 numeric(10),
  ADD COLUMN IF NOT EXISTS especie                      varchar(5),
  ADD COLUMN IF NOT EXISTS serie                        varchar(5),
  ADD COLUMN IF NOT EXISTS data_entrada                 timestamp,
  ADD COLUMN IF NOT EXISTS data_emissao                 timestamp,
  ADD COLUMN IF NOT EXISTS sequencial_categoria_entrada numeric(10),
  ADD COLUMN IF NOT EXISTS valor_total                  numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_mat.vencimentos_nota ADD COLUMN IF NOT EXISTS valor_pago numeric(15,2) DEFAULT 0;

-- The purchase orders an invoice delivered.
CREATE TABLE IF NOT EXISTS zorva_mat.ordem_compra_entregue (
  sequencial_nota_entrada numeric(15) NOT NULL,
  numero_ordem_compra     numeric(10) NOT NULL
);
CREATE OR REPLACE FUNCTION zorva_mat.pkg_ordem_compra_entregue__concatena_ordem_compra(p_nota numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT string_agg(o.numero_ordem_compra::text, ', ' ORDER BY o.numero_ordem_compra)
    FROM zorva_mat.ordem_compra_entregue o WHERE o.sequencial_nota_entrada = p_nota
$$;

-- Cattle settlements and how they were paid.
CREATE TABLE IF NOT EXISTS zorva_pec.acerto (
  id_acerto numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_pec.acerto
  ADD COLUMN IF NOT EXISTS id_ordem_compra_gado numeric(15),
  ADD COLUMN IF NOT EXISTS data                 timestamp,
  ADD COLUMN IF NOT EXISTS valor_adiantamento   numeric(15,2) DEFAULT 0;
CREATE TABLE IF NOT EXISTS zorva_pec.acerto_nota_fiscal (
  id_acerto               numeric(15) NOT NULL,
  sequencial_nota_entrada numeric(15) NOT NULL
);
CREATE TABLE IF NOT EXISTS zorva_pec.acerto_forma_pagamento (
  id_acerto               numeric(15) NOT NULL,
  sequencial_titulo_pagar numeric(15)
);

-- Supplier advances, their reimbursements and the titles paid with them.
CREATE TABLE IF NOT EXISTS zorva_fin.adiantamento_fornecedor (
  id_adiantamento_fornecedor numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_fin.adiantamento_fornecedor
  ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(15),
  ADD COLUMN IF NOT EXISTS valor_adiantamento      numeric(15,2) DEFAULT 0;
CREATE TABLE IF NOT EXISTS zorva_fin.adiantamento_resarcimento (
  id_adiantamento_fornecedor numeric(15) NOT NULL,
  sequencial_titulo_receber  numeric(15) NOT NULL
);
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receber (
  sequencial_titulo_receber numeric(15) PRIMARY KEY,
  valor                     numeric(15,2)
);
ALTER TABLE zorva_fin.titulo_receber ADD COLUMN IF NOT EXISTS valor_recebido numeric(15,2) DEFAULT 0;
-- ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO: what is still to be received.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_receber__valor_aberto(p_titulo numeric, p_data timestamp DEFAULT NULL)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT COALESCE(t.valor, 0) - COALESCE(t.valor_recebido, 0)
    FROM zorva_fin.titulo_receber t WHERE t.sequencial_titulo_receber = p_titulo
$$;
CREATE TABLE IF NOT EXISTS zorva_ven.adiantamento_viagem (
  id_adiantamento_viagem numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_ven.adiantamento_viagem ADD COLUMN IF NOT EXISTS id_adiantamento_fornecedor numeric(15);
CREATE TABLE IF NOT EXISTS zorva_ger.empenho (
  codigo_empenho numeric(10) PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS zorva_fin.pagamento_tit_com_adiantamento (
  sequencial_titulo_adiantamento numeric(15) NOT NULL,
  sequencial_titulo_pagar        numeric(15) NOT NULL
);
ALTER TABLE zorva_fin.pagamento_tit_com_adiantamento
  ADD COLUMN IF NOT EXISTS codigo_fornecedor numeric(10),
  ADD COLUMN IF NOT EXISTS valor_pago        numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.parametros ADD COLUMN IF NOT EXISTS ocorrencia_adiantamento numeric(10);

-- Conversions of titles into others.
CREATE TABLE IF NOT EXISTS zorva_fin.conversao_titulo_pagar (
  sequencial_conversao numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_fin.conversao_titulo_pagar
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(10),
  ADD COLUMN IF NOT EXISTS data           timestamp;
ALTER TABLE zorva_fin.item_conversao_pagar
  ADD COLUMN IF NOT EXISTS sequencial_conversao numeric(15),
  ADD COLUMN IF NOT EXISTS valor                numeric(15,2) DEFAULT 0;

-- Contracts and enrolments as their lookups show them.
ALTER TABLE zorva_fin.tipo_contrato ADD COLUMN IF NOT EXISTS codigo_fornecedor_tit numeric(10);
ALTER TABLE zorva_fin.contrato
  ADD COLUMN IF NOT EXISTS codigo_empresa  numeric(10),
  ADD COLUMN IF NOT EXISTS data_emissao    timestamp,
  ADD COLUMN IF NOT EXISTS data_vencimento timestamp,
  ADD COLUMN IF NOT EXISTS valor           numeric(15,2);
CREATE TABLE IF NOT EXISTS zorva_acad.pessoa (
  id_pessoa numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_acad.pessoa ADD COLUMN IF NOT EXISTS nome varchar(100);
ALTER TABLE zorva_acad.matricula
  ADD COLUMN IF NOT EXISTS id_pessoa numeric(15),
  ADD COLUMN IF NOT EXISTS ano       numeric(4),
  ADD COLUMN IF NOT EXISTS situacao  varchar(20);

-- Cancelled electronic payments and cancelled settlements.
CREATE TABLE IF NOT EXISTS zorva_fin.historico_cancelamento_pagfor (
  sequencial_titulo_pagar numeric(15) NOT NULL
);
ALTER TABLE zorva_fin.historico_cancelamento_pagfor
  ADD COLUMN IF NOT EXISTS sequencial_pagamento       numeric(15),
  ADD COLUMN IF NOT EXISTS id_titulo_pagar_modalidade numeric(15),
  ADD COLUMN IF NOT EXISTS retorno                    varchar(1),
  ADD COLUMN IF NOT EXISTS data_baixa                 timestamp,
  ADD COLUMN IF NOT EXISTS usuario_cancelamento       varchar(60),
  ADD COLUMN IF NOT EXISTS data_cancelamento          timestamp;
CREATE TABLE IF NOT EXISTS zorva_fin.historico_cancelamento_liquida (
  tipo         varchar(1) NOT NULL,
  id_documento numeric(15) NOT NULL
);
ALTER TABLE zorva_fin.historico_cancelamento_liquida
  ADD COLUMN IF NOT EXISTS data_criacao timestamp DEFAULT LOCALTIMESTAMP,
  ADD COLUMN IF NOT EXISTS data         timestamp,
  ADD COLUMN IF NOT EXISTS usuario      varchar(60),
  ADD COLUMN IF NOT EXISTS valor        numeric(15,2);
