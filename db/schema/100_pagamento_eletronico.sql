-- Electronic payment batches of the host and everything the send-to-bank
-- screen's queries read: banks, agencies, current accounts with their payment
-- parameters, the payable titles' payment parts (modalidades), the batch items
-- (titles and transfers between the company's own accounts).
--
-- ZORVA_FIN.TITULO_PAGAR and ZORVA_MAT.FORNECEDOR may already exist with their
-- key columns (050_titulo_pagar_base.sql); here they get the columns the
-- remittance and return queries read, whichever file ran first.

SET client_min_messages = warning;

-- Companies: the address and kind the remittance headers carry.
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS tipo_pessoa        varchar(1) DEFAULT 'J';
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS endereco           varchar(60);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS numero             varchar(10);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS bairro             varchar(40);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS cidade             varchar(40);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS cep                varchar(10);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS uf                 varchar(2);

-- Suppliers.
CREATE TABLE IF NOT EXISTS zorva_mat.fornecedor (
  codigo_fornecedor numeric(10) PRIMARY KEY,
  razao_social      varchar(100)
);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS tipo_pessoa               varchar(1);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS cgc                       varchar(20);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS endereco                  varchar(60);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS numero                    varchar(10);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS bairro                    varchar(40);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS cidade                    varchar(40);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS cep                       varchar(10);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS uf                        varchar(2);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS email                     varchar(100);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS fone                      varchar(20);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS codigo_banco              numeric(5);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS codigo_agencia            varchar(10);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS digito_agencia            varchar(2);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS conta_corrente_fornecedor varchar(20);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS digito_conta_corrente     varchar(2);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS tipo_conta                varchar(2);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS tipo_chave                varchar(2);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS chave_pix                 varchar(100);
ALTER TABLE zorva_mat.fornecedor ADD COLUMN IF NOT EXISTS id_entidade               numeric(15);

-- Payable titles: the columns a payment batch reads.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_pagar;
CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar (
  sequencial_titulo_pagar numeric(15) PRIMARY KEY,
  numero_titulo           varchar(30),
  codigo_fornecedor       numeric(10)
);
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS codigo_empresa           numeric(10);
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS numero_titulo_banco      varchar(30);
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS data_emissao             timestamp;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS data_vencimento          timestamp;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS data_vencimento_original timestamp;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS data_desconto            timestamp;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS data_baixa               timestamp;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS valor                    numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS tipo_desconto            varchar(1) DEFAULT 'V';
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS desconto                 numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS desconto_diario          numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS despesas                 numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS abatimento               numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS multa                    numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS mora_diaria              numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS taxa_boleto              numeric(15,2) DEFAULT 0;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS codigo_indice            numeric(5) DEFAULT 1;
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS origem                   varchar(1);
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS observacao_pagfor        varchar(200);

-- Bank register: the columns of the payment files and of the host's choice of
-- the remittance and return routines.
CREATE TABLE zorva_fin.banco (
  codigo_banco                  numeric(5) PRIMARY KEY,
  nome                          varchar(60),
  home_page                     varchar(100),
  banco_correspondente          numeric(1) DEFAULT 0,
  remessa_pagamento_eletronico  varchar(60),
  retorno_pagamento_eletronico  varchar(60),
  leiaute_pagfor                varchar(10) DEFAULT 'CNAB 240',
  codigo_ispb                   varchar(8),
  versao_leiaute_arquivo_pagfor varchar(3),
  densidade_gravacao_pagfor     varchar(5),
  numero_inicial_remessa_pagfor varchar(5) DEFAULT '1',
  sequencial_conta_corrente     numeric(10)
);

CREATE SEQUENCE zorva_fin.sq_agencia;
CREATE TABLE zorva_fin.agencia (
  sequencial_agencia numeric(10) PRIMARY KEY,
  codigo_banco       numeric(5) NOT NULL REFERENCES zorva_fin.banco,
  codigo_agencia     varchar(10) NOT NULL,
  digito_agencia     varchar(2),
  nome               varchar(60)
);

-- The company's current accounts, with the agreement codes of the banks'
-- payment files.
CREATE SEQUENCE zorva_fin.sq_conta_corrente;
CREATE TABLE zorva_fin.conta_corrente (
  sequencial_conta_corrente numeric(10) PRIMARY KEY,
  sequencial_agencia        numeric(10) NOT NULL REFERENCES zorva_fin.agencia,
  codigo_empresa            numeric(10) NOT NULL REFERENCES zorva_fis.empresa,
  numero_conta              varchar(20) NOT NULL,
  digito_conta              varchar(2),
  nome                      varchar(60),
  ativa                     numeric(1) DEFAULT 1,
  numero_conta_hsbc         varchar(20),
  digito_conta_hsbc         varchar(2),
  identificacao_empresa     varchar(20),
  codigo_convenio_pagamento varchar(20),
  codigo_convenio_santander varchar(20),
  conta_complementar        varchar(20),
  -- An account sent in another of its bank's layouts (Bradesco's CNAB 240
  -- beside its PAG-FOR): the layout and routine of its batches, else the
  -- bank's.
  leiaute_pagfor               varchar(10),
  remessa_pagamento_eletronico varchar(60)
);

-- Electronic-payment parameters, one row per current account.
CREATE TABLE zorva_fin.parametro_pagamento_eletronico (
  sequencial_conta_corrente  numeric(10) PRIMARY KEY REFERENCES zorva_fin.conta_corrente,
  diretorio_arquivo_remessa  varchar(250),
  diretorio_arquivo_retorno  varchar(250),
  sequencial_paga_eletronico numeric(10) DEFAULT 0
);

-- Social-security payment codes (host register).
CREATE TABLE IF NOT EXISTS zorva_rh.parametro_pagamento_inss (
  id_parametro_pagamento_inss numeric(10) PRIMARY KEY,
  codigo                      numeric(10),
  descricao                   varchar(500)
);

-- Payment parts of a payable title, with everything a bank needs to execute
-- each one.
CREATE SEQUENCE zorva_fin.sq_titulo_pagar_modalidade;
CREATE TABLE zorva_fin.titulo_pagar_modalidade (
  id_titulo_pagar_modalidade    numeric(15) PRIMARY KEY,
  sequencial_titulo_pagar       numeric(15) NOT NULL REFERENCES zorva_fin.titulo_pagar,
  valor                         numeric(15,2) DEFAULT 0,
  modalidade_pagamento          varchar(3) DEFAULT '01',  -- Safra's and Citibank's codes have three characters ("TED", "071")
  razao_social_favorecido       varchar(100),
  tipo_pessoa_favorecido        varchar(1),
  cnpj_cpf_favorecido           varchar(20),
  codigo_banco_fornecedor       numeric(5),
  codigo_agencia_fornecedor     numeric(10),
  digito_agencia_fornecedor     varchar(2),
  conta_corrente_fornecedor     numeric(20),
  digito_conta_fornecedor       varchar(2),
  tipo_documento                varchar(5),
  campo_livre                   varchar(25),
  finalidade_doc                varchar(3),
  tipo_conta                    varchar(2),
  instrucao                     varchar(100),
  carteira                      varchar(5),
  valor_documento               numeric(15,2) DEFAULT 0,
  fator_vencimento              varchar(4),
  codigo_banco                  numeric(5),
  codigo_empresa_local          numeric(10),
  digito_codigo_barra           varchar(1),
  nosso_numero                  varchar(30),
  hora_consulta_saldo           time,
  codigo_banco_modalidade       numeric(5),
  codigo_compensacao            varchar(3),
  id_parametro_pagamento_inss   numeric(10) REFERENCES zorva_rh.parametro_pagamento_inss,
  descricao_modalidade          varchar(60) DEFAULT 'Crédito Conta Corrente',
  tipo_contribuinte             varchar(2),
  id_contribuinte               varchar(20),
  nome_contribuinte             varchar(100),
  codigo_receita_tributo        varchar(10),
  numero_referencia_tributo     varchar(30),
  codigo_divida_ativa           varchar(20),
  inscricao_estadual            varchar(20),
  numero_parcela_notificacao    varchar(20),
  exercicio                     varchar(10),
  renavam                       varchar(20),
  unidade_federativa            varchar(2),
  codigo_municipio              varchar(10),
  placa                         varchar(10),
  valor_receita_bruta_acumulada numeric(15,2) DEFAULT 0,
  pagamento_fgts                numeric(1) DEFAULT 0,
  id_fgts                       varchar(20),
  numero_lacre_conect_social    varchar(15),
  digito_lacre_conect_social    varchar(5),
  codigo_filial                 varchar(3),
  linha_digitavel_boleto        varchar(48),
  valor_honorario               numeric(15,2) DEFAULT 0,
  codigo_indice                 numeric(5) DEFAULT 1,
  codigo_barra_boleto           varchar(44),
  valor_outras_entidades        numeric(15,2) DEFAULT 0,
  id_tipo_codbar                numeric(10),
  novo_renavam                  varchar(20),
  codigo_rastreamento           varchar(50),
  reconhecimento_divida         varchar(2),
  codigo_motivo_alegacao        varchar(4),
  moeda                         varchar(1),
  data_vencimento_boleto        timestamp,
  data_pagamento_boleto         timestamp,
  razao_social_pagador          varchar(100),
  tipo_pessoa_pagador           varchar(1),
  cnpj_cpf_pagador              varchar(20),
  razao_social_sacador          varchar(100),
  tipo_pessoa_sacador           varchar(1),
  cnpj_cpf_sacador              varchar(20),
  tipo_chave                    varchar(2),
  chave_pix                     varchar(100),
  pix_qrcode                    varchar(500),
  indicativo_forma_pagamento    varchar(2),
  comp_tipo_servico             varchar(5),
  finalidade_ted                varchar(5)
);
CREATE INDEX titulo_pagar_modalidade_titulo ON zorva_fin.titulo_pagar_modalidade (sequencial_titulo_pagar);

-- Payment batches. TIPO "E" is an electronic batch; SITUACAO "E" a batch whose
-- file was written (the remittance run sets it with NOME_ARQUIVO).
CREATE SEQUENCE zorva_fin.sq_pagamento_eletronico;
CREATE TABLE zorva_fin.pagamento_eletronico (
  sequencial_pagamento      numeric(15) PRIMARY KEY,
  numero_pagamento          numeric(10) NOT NULL,
  codigo_empresa            numeric(10) NOT NULL REFERENCES zorva_fis.empresa,
  sequencial_conta_corrente numeric(10) NOT NULL REFERENCES zorva_fin.conta_corrente,
  data_pagamento            timestamp NOT NULL,
  tipo                      varchar(1) DEFAULT 'E',
  situacao                  varchar(1) DEFAULT 'A',
  nome_arquivo              varchar(100),
  remessa_pix               numeric(1) DEFAULT 0,
  data_cadastro             timestamp DEFAULT LOCALTIMESTAMP,
  observacao                varchar(200)
);
CREATE INDEX pagamento_eletronico_data ON zorva_fin.pagamento_eletronico (data_pagamento);

-- The title items of a batch. RETORNO "O" marks an item already settled, "R"
-- one the bank rejected.
CREATE SEQUENCE zorva_fin.sq_item_pagamento_eletronico;
CREATE TABLE zorva_fin.item_pagamento_eletronico (
  sequencial_item_pagamento  numeric(15) PRIMARY KEY,
  sequencial_pagamento       numeric(15) NOT NULL REFERENCES zorva_fin.pagamento_eletronico,
  sequencial_titulo_pagar    numeric(15) NOT NULL REFERENCES zorva_fin.titulo_pagar,
  id_titulo_pagar_modalidade numeric(15) REFERENCES zorva_fin.titulo_pagar_modalidade,
  retorno                    varchar(1),
  data_retorno               timestamp
);
CREATE INDEX item_pagamento_eletronico_pagamento ON zorva_fin.item_pagamento_eletronico (sequencial_pagamento);
CREATE INDEX item_pagamento_eletronico_modalidade ON zorva_fin.item_pagamento_eletronico (id_titulo_pagar_modalidade);

-- The transfer items of a batch, between the company's own accounts.
CREATE SEQUENCE zorva_fin.sq_item_pagamento_transf;
CREATE TABLE zorva_fin.item_pagamento_transferencia (
  id_item_pagamento_transf numeric(15) PRIMARY KEY,
  sequencial_pagamento     numeric(15) NOT NULL REFERENCES zorva_fin.pagamento_eletronico,
  sequencial_conta_destino numeric(10) NOT NULL REFERENCES zorva_fin.conta_corrente,
  documento                varchar(30),
  complemento              varchar(30),
  valor                    numeric(15,2) NOT NULL,
  modalidade_pagamento     varchar(3),
  finalidade_doc           varchar(3),
  tipo_doc                 varchar(25),
  tipo_conta               varchar(2),
  retorno                  varchar(1),
  data_retorno             timestamp
);
CREATE INDEX item_pagamento_transferencia_pagamento ON zorva_fin.item_pagamento_transferencia (sequencial_pagamento);

-- The batches as the send-to-bank screen lists them: company, paying bank and
-- its payment file layout.
CREATE VIEW zorva_fin.v_pagamento_eletronico AS
  SELECT pe.sequencial_pagamento, pe.numero_pagamento, pe.codigo_empresa,
         pe.sequencial_conta_corrente, pe.data_pagamento, pe.tipo, pe.situacao,
         pe.nome_arquivo, pe.remessa_pix, pe.data_cadastro, pe.observacao,
         e.razao_social AS razao_social_empresa,
         a.codigo_banco, b.nome AS nome_banco,
         COALESCE(cc.leiaute_pagfor, b.leiaute_pagfor) AS leiaute_pagfor,
         COALESCE(cc.remessa_pagamento_eletronico, b.remessa_pagamento_eletronico) AS remessa_pagamento_eletronico,
         a.codigo_agencia, cc.numero_conta, cc.digito_conta
    FROM zorva_fin.pagamento_eletronico pe
    JOIN zorva_fis.empresa e ON e.codigo_empresa = pe.codigo_empresa
    JOIN zorva_fin.conta_corrente cc ON cc.sequencial_conta_corrente = pe.sequencial_conta_corrente
    JOIN zorva_fin.agencia a ON a.sequencial_agencia = cc.sequencial_agencia
    JOIN zorva_fin.banco b ON b.codigo_banco = a.codigo_banco;

-- ZORVA.SO_NUMERO: the digits of a text, in order.
CREATE OR REPLACE FUNCTION zorva.so_numero(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT regexp_replace(COALESCE(p_texto, ''), '[^0-9]', '', 'g') $$;

-- The 15-character document form of a CPF or CNPJ: without "-", "." and "/",
-- all but the last two characters right-filled with "0" to 13 (cut at 13),
-- then the last two.
CREATE OR REPLACE FUNCTION zorva_fin.documento15(p_documento text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN d IS NULL OR d = '' THEN NULL
              ELSE rpad(substr(d, 1, greatest(length(d) - 2, 0)), 13, '0') || right(d, least(length(d), 2))
         END
    FROM (SELECT translate(p_documento, '-./', '') AS d) x
$$;

-- Whole days from the original due date to the payment date; on a Monday a
-- due date on the weekend counts from the Monday. A missing date gives 0.
CREATE OR REPLACE FUNCTION zorva_fin.dias_atraso(p_pagamento timestamp, p_vencimento timestamp)
RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
           WHEN p_pagamento IS NULL OR p_vencimento IS NULL THEN 0
           WHEN extract(isodow FROM p_pagamento) = 1 THEN
             CAST(p_pagamento AS date) - (CAST(p_vencimento AS date)
               + CASE extract(isodow FROM p_vencimento) WHEN 6 THEN 2 WHEN 7 THEN 1 ELSE 0 END)
           ELSE CAST(p_pagamento AS date) - CAST(p_vencimento AS date)
         END
$$;
