-- Receivable titles of outgoing invoices, as the boleto and trade-bill prints
-- read them and write back their bank number and situations. Tables another
-- area may create first are only extended here.

CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receber (
  sequencial_titulo_receber numeric(15) PRIMARY KEY,
  valor                     numeric(15,2)
);
ALTER TABLE zorva_fin.titulo_receber
  ADD COLUMN IF NOT EXISTS codigo_empresa              numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_cliente              numeric(10),
  ADD COLUMN IF NOT EXISTS numero_titulo               varchar(20),
  ADD COLUMN IF NOT EXISTS numero_titulo_banco         numeric(15),
  -- 'I' once its boleto was printed
  ADD COLUMN IF NOT EXISTS situacao                    varchar(1),
  -- 'G' generated, 'I' its trade bill printed
  ADD COLUMN IF NOT EXISTS situacao_duplicata          varchar(1) DEFAULT 'G',
  ADD COLUMN IF NOT EXISTS data_emissao                date,
  ADD COLUMN IF NOT EXISTS data_vencimento             date,
  ADD COLUMN IF NOT EXISTS data_vencimento_original    date,
  ADD COLUMN IF NOT EXISTS data_desconto               date,
  ADD COLUMN IF NOT EXISTS desconto                    numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS abatimento                  numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mora_diaria                 numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS data_baixa                  date,
  ADD COLUMN IF NOT EXISTS codigo_representante        numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_banco                numeric(5),
  ADD COLUMN IF NOT EXISTS sequencial_especie_cobranca numeric(10),
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida       numeric(15);

CREATE TABLE IF NOT EXISTS zorva_fin.titulo_receber_observacao (
  id_titulo_receber_observacao numeric(15) PRIMARY KEY,
  sequencial_titulo_receber    numeric(15) NOT NULL
);
ALTER TABLE zorva_fin.titulo_receber_observacao
  ADD COLUMN IF NOT EXISTS observacao1 varchar(100),
  ADD COLUMN IF NOT EXISTS observacao2 varchar(100),
  ADD COLUMN IF NOT EXISTS observacao3 varchar(100),
  ADD COLUMN IF NOT EXISTS observacao4 numeric(15,2);

-- Customers: address, collection address and documents.
CREATE TABLE IF NOT EXISTS zorva_fin.cliente (
  codigo_cliente numeric(10) PRIMARY KEY,
  razao_social   varchar(100),
  cgc            varchar(20),
  tipo_pessoa    varchar(1)
);
ALTER TABLE zorva_fin.cliente
  ADD COLUMN IF NOT EXISTS endereco            varchar(100),
  ADD COLUMN IF NOT EXISTS numero              varchar(10),
  ADD COLUMN IF NOT EXISTS bairro              varchar(60),
  ADD COLUMN IF NOT EXISTS cep                 varchar(10),
  ADD COLUMN IF NOT EXISTS cidade              varchar(60),
  ADD COLUMN IF NOT EXISTS uf                  varchar(2),
  ADD COLUMN IF NOT EXISTS inscricao_estadual  varchar(20),
  ADD COLUMN IF NOT EXISTS endereco_cobranca   varchar(100),
  ADD COLUMN IF NOT EXISTS numero_cobranca     varchar(10),
  ADD COLUMN IF NOT EXISTS bairro_cobranca     varchar(60),
  ADD COLUMN IF NOT EXISTS cep_cobranca        varchar(10),
  ADD COLUMN IF NOT EXISTS cidade_cobranca     varchar(60),
  ADD COLUMN IF NOT EXISTS uf_cobranca         varchar(2);

CREATE TABLE IF NOT EXISTS zorva_fin.especie_cobranca (
  sequencial_especie_cobranca numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.especie_cobranca
  ADD COLUMN IF NOT EXISTS descricao_especie_cobranca varchar(60),
  ADD COLUMN IF NOT EXISTS observacao_especie         varchar(80);

CREATE TABLE IF NOT EXISTS zorva_fin.representante (
  codigo_representante numeric(10) PRIMARY KEY
);
ALTER TABLE zorva_fin.representante ADD COLUMN IF NOT EXISTS nome varchar(100);

-- Outgoing invoices and the load list (romaneio) they left on.
CREATE TABLE IF NOT EXISTS zorva_mat.nota_saida (
  sequencial_nota_saida numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_mat.nota_saida
  ADD COLUMN IF NOT EXISTS nota_saida          numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_empresa      numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_cliente      numeric(10),
  ADD COLUMN IF NOT EXISTS data_emissao        date,
  ADD COLUMN IF NOT EXISTS data_saida          date,
  ADD COLUMN IF NOT EXISTS sequencial_romaneio numeric(15);

CREATE TABLE IF NOT EXISTS zorva_coop.propriedade_rural (
  id_propriedade_rural numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_coop.propriedade_rural
  ADD COLUMN IF NOT EXISTS inscricao_produtor varchar(20),
  ADD COLUMN IF NOT EXISTS endereco           varchar(100),
  ADD COLUMN IF NOT EXISTS cidade             varchar(60),
  ADD COLUMN IF NOT EXISTS cep                varchar(10),
  ADD COLUMN IF NOT EXISTS uf                 varchar(2);

CREATE TABLE IF NOT EXISTS zorva_fin.venda_pdv (
  id_venda_pdv numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_fin.venda_pdv ADD COLUMN IF NOT EXISTS id_propriedade_rural numeric(15);

CREATE TABLE IF NOT EXISTS zorva_ven.pedido (
  id_pedido numeric(15) PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS zorva_ven.item_pedido (
  id_item_pedido numeric(15) PRIMARY KEY,
  id_pedido      numeric(15) NOT NULL
);
ALTER TABLE zorva_ven.item_pedido ADD COLUMN IF NOT EXISTS desconto_contratual numeric(15,4) DEFAULT 0;

-- What a receivable title came from: an invoice, a point-of-sale sale, an order.
CREATE TABLE IF NOT EXISTS zorva_fin.relacionamento_titulo_receber (
  sequencial_titulo_receber numeric(15) NOT NULL
);
ALTER TABLE zorva_fin.relacionamento_titulo_receber
  ADD COLUMN IF NOT EXISTS sequencial_nota_saida numeric(15),
  ADD COLUMN IF NOT EXISTS id_venda_pdv          numeric(15),
  ADD COLUMN IF NOT EXISTS id_pedido             numeric(15);

CREATE TABLE IF NOT EXISTS zorva_fin.instrucao_cobranca (
  codigo_instrucao numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.instrucao_cobranca
  ADD COLUMN IF NOT EXISTS descricao         varchar(60),
  ADD COLUMN IF NOT EXISTS campo_modificacao varchar(1);

CREATE TABLE IF NOT EXISTS zorva_fin.instrucao_titulo (
  sequencial_titulo_receber numeric(15) NOT NULL,
  codigo_instrucao          numeric(5) NOT NULL
);

-- Configuration of the prints: the co-operative's code (Credinosp and Real
-- boletos carry the invoice note when above 0), which due date the trade bill
-- shows ('O' the original one), and the boleto charges the host's data set
-- hands over.
ALTER TABLE zorva.config_zorva
  ADD COLUMN IF NOT EXISTS codigo_cooperativa       numeric(5) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS impressao_vencimento_fat varchar(1),
  ADD COLUMN IF NOT EXISTS valor_minimo_boleto      numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS taxa_adicional_boleto    numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mora_boleto              numeric(9,4) DEFAULT 0;
