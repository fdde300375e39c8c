-- Payment parts of a payable title: what the detail form, the payment-method
-- editor and the supplier update read and write beyond the remittance side.

-- Modality codes have three characters for Citibank ("071".."083") and
-- letters for Safra ("CHQ", "COB"); a Citibank description has 65 characters.
ALTER TABLE zorva_fin.titulo_pagar_modalidade ALTER COLUMN modalidade_pagamento TYPE varchar(3);
ALTER TABLE zorva_fin.titulo_pagar_modalidade ALTER COLUMN descricao_modalidade TYPE varchar(100);

-- The company as the editor's payer defaults read it.
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS cgc varchar(20);
UPDATE zorva_fis.empresa SET cgc = cnpj WHERE cgc IS NULL;

-- The supplier entity's accounts as the payment parts default from them: the
-- first active one (lowest key) gives bank, agency and account.
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS agencia varchar(10);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS conta   varchar(20);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS ativa   numeric(1) DEFAULT 1;
CREATE INDEX IF NOT EXISTS conta_corrente_entidade_ativa
  ON zorva_fin.conta_corrente_entidade (id_entidade, ativa, id_conta_corrente_entidade);

-- Whether the employee may write a payment part's account or PIX key into the
-- supplier's register (asked only when the deployment turns the right on).
ALTER TABLE zorva_rh.funcionario ADD COLUMN IF NOT EXISTS altera_conta_fornecedor numeric(1) DEFAULT 0;

-- Each change of a supplier's account or PIX key made from a payment part.
CREATE SEQUENCE IF NOT EXISTS zorva_mat.sq_log_conta_fornecedor;
CREATE TABLE IF NOT EXISTS zorva_mat.log_conta_fornecedor (
  id_log_conta_fornecedor  numeric(15) PRIMARY KEY DEFAULT nextval('zorva_mat.sq_log_conta_fornecedor'),
  codigo_fornecedor        numeric(10) NOT NULL,
  usuario                  varchar(60) NOT NULL,
  data                     timestamp NOT NULL DEFAULT LOCALTIMESTAMP,
  id_titulo_pagar_modalidade numeric(15),
  codigo_banco_anterior    numeric(5),
  codigo_agencia_anterior  varchar(10),
  digito_agencia_anterior  varchar(2),
  conta_corrente_anterior  varchar(20),
  digito_conta_anterior    varchar(2),
  tipo_chave_anterior      varchar(2),
  chave_pix_anterior       varchar(100),
  codigo_banco_novo        numeric(5),
  codigo_agencia_novo      varchar(10),
  digito_agencia_novo      varchar(2),
  conta_corrente_novo      varchar(20),
  digito_conta_novo        varchar(2),
  tipo_chave_novo          varchar(2),
  chave_pix_novo           varchar(100)
);
CREATE INDEX IF NOT EXISTS log_conta_fornecedor_fornecedor ON zorva_mat.log_conta_fornecedor (codigo_fornecedor, data);

-- The coded choices of the view-driven banks (Banrisul 41, Safra 422, Sofisa
-- 637, Sicoob 756), one table for the four views: a new modality is a row.
-- TIPO_CODIGO: 'M' modality, 'D' DOC purpose, 'C' service complement, 'T' TED purpose.
CREATE TABLE IF NOT EXISTS zorva_fin.codigo_pagamento_banco (
  tipo_codigo       varchar(1) NOT NULL CHECK (tipo_codigo IN ('M', 'D', 'C', 'T')),
  codigo_banco      numeric(5) NOT NULL,
  codigo            varchar(5) NOT NULL,
  descricao         varchar(100) NOT NULL,
  tipo              varchar(10),
  enviar_observacao numeric(1) DEFAULT 0,
  PRIMARY KEY (tipo_codigo, codigo_banco, codigo)
);

CREATE OR REPLACE VIEW zorva_fin.v_descricao_modalidade_pagto AS
  SELECT codigo AS modalidade_pagamento, descricao AS descricao_modalidade, codigo_banco, tipo,
         enviar_observacao AS eviar_observacao
    FROM zorva_fin.codigo_pagamento_banco WHERE tipo_codigo = 'M';
CREATE OR REPLACE VIEW zorva_fin.v_finalidade_doc_pagto AS
  SELECT codigo AS finalidade_doc, descricao AS descricao_finalidade_doc, codigo_banco
    FROM zorva_fin.codigo_pagamento_banco WHERE tipo_codigo = 'D';
CREATE OR REPLACE VIEW zorva_fin.v_comp_tipo_servico_pagto AS
  SELECT codigo AS comp_tipo_servico, descricao AS descricao_comp_tipo_servico, codigo_banco
    FROM zorva_fin.codigo_pagamento_banco WHERE tipo_codigo = 'C';
CREATE OR REPLACE VIEW zorva_fin.v_finalidade_ted_pagto AS
  SELECT codigo AS finalidade_ted, descricao AS descricao_finalidade_ted, codigo_banco
    FROM zorva_fin.codigo_pagamento_banco WHERE tipo_codigo = 'T';

INSERT INTO zorva_fin.codigo_pagamento_banco (tipo_codigo, codigo_banco, codigo, descricao, tipo) VALUES
  -- Banrisul
  ('M', 41, '01', 'Crédito em Conta Corrente', 'CREDITO'),
  ('M', 41, '03', 'DOC', 'CREDITO'),
  ('M', 41, '05', 'Crédito em Conta Poupança', 'CREDITO'),
  ('M', 41, '10', 'Ordem de Pagamento', 'CREDITO'),
  ('M', 41, '11', 'Pagamento de Contas e Tributos com Código de Barras', 'TRIBUTO'),
  ('M', 41, '16', 'Tributo - DARF Normal', 'TRIBUTO'),
  ('M', 41, '17', 'Tributo - GPS', 'TRIBUTO'),
  ('M', 41, '18', 'Tributo - DARF Simples', 'TRIBUTO'),
  ('M', 41, '20', 'Pagamento a Fornecedores', 'TITULO'),
  ('M', 41, '30', 'Liquidação de Títulos do Próprio Banco', 'TITULO'),
  ('M', 41, '31', 'Pagamento de Títulos de Outros Bancos', 'TITULO'),
  ('M', 41, '41', 'TED - Outra Titularidade', 'CREDITO'),
  ('M', 41, '43', 'TED - Mesma Titularidade', 'CREDITO'),
  ('M', 41, '45', 'Transferências via PIX', 'PIX'),
  ('D', 41, '20', 'Pagamento a Fornecedores', NULL),
  ('D', 41, '3', 'Pagamento de Títulos', NULL),
  ('C', 41, '01', 'Crédito em Conta', NULL),
  ('T', 41, '5', 'Pagamento a Fornecedores', NULL),
  -- Safra
  ('M', 422, 'CC', 'Crédito em Conta Corrente', 'CREDITO'),
  ('M', 422, 'DOC', 'DOC', 'CREDITO'),
  ('M', 422, 'TED', 'TED', 'CREDITO'),
  ('M', 422, 'CHQ', 'Cheque Administrativo', 'CREDITO'),
  ('M', 422, 'CAB', 'Liquidação de Cobrança Safra', 'TITULO'),
  ('M', 422, 'COB', 'Liquidação de Cobrança de Outros Bancos', 'TITULO'),
  -- Sofisa
  ('M', 637, '01', 'Crédito em Conta Corrente', 'CREDITO'),
  ('M', 637, '03', 'DOC', 'CREDITO'),
  ('M', 637, '11', 'Pagamento de Contas e Tributos com Código de Barras', 'TRIBUTO'),
  ('M', 637, '30', 'Liquidação de Títulos do Próprio Banco', 'TITULO'),
  ('M', 637, '31', 'Pagamento de Títulos de Outros Bancos', 'TITULO'),
  ('M', 637, '41', 'TED - Outra Titularidade', 'CREDITO'),
  ('M', 637, '45', 'PIX Transferência', 'PIX'),
  ('M', 637, '47', 'PIX QR-Code', 'PIX'),
  ('D', 637, '20', 'Pagamento a Fornecedores', NULL),
  ('C', 637, '01', 'Crédito em Conta', NULL),
  ('T', 637, '5', 'Pagamento a Fornecedores', NULL),
  -- Sicoob
  ('M', 756, '01', 'Crédito em Conta Corrente', 'CREDITO'),
  ('M', 756, '03', 'DOC', 'CREDITO'),
  ('M', 756, '11', 'Pagamento de Contas e Tributos com Código de Barras', 'TRIBUTO'),
  ('M', 756, '16', 'Tributo - DARF Normal', 'TRIBUTO'),
  ('M', 756, '17', 'Tributo - GPS', 'TRIBUTO'),
  ('M', 756, '30', 'Liquidação de Títulos do Próprio Banco', 'TITULO'),
  ('M', 756, '31', 'Pagamento de Títulos de Outros Bancos', 'TITULO'),
  ('M', 756, '41', 'TED - Outra Titularidade', 'CREDITO'),
  ('D', 756, '20', 'Pagamento a Fornecedores', NULL),
  ('C', 756, '01', 'Crédito em Conta', NULL),
  ('T', 756, '5', 'Pagamento a Fornecedores', NULL)
ON CONFLICT DO NOTHING;

-- A part's batch items and payments are looked up by the part at each open and delete.
CREATE INDEX IF NOT EXISTS pagamento_titulo_modalidade ON zorva_fin.pagamento_titulo (id_titulo_pagar_modalidade);
