-- Payment parts of the sample titles: Citibank parts in an open batch and in a
-- written one, Safra parts settled and rejected, a part still free, and a
-- title with a favoured party; the supplier entity's active and inactive
-- accounts, the company's document for the payer defaults.
INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, leiaute_pagfor) VALUES
  (745, 'BANCO CITIBANK S.A.', 'citibank', 'CNAB 600'),
  (422, 'BANCO SAFRA S.A.', 'safra', 'CNAB 400'),
  (341, 'ITAÚ UNIBANCO S.A.', 'itau', 'CNAB 240'),
  (237, 'BANCO BRADESCO S.A.', 'bradesco', 'CNAB 240'),
  (1, 'BANCO DO BRASIL S.A.', 'brasil', 'CNAB 240')
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (4001, 745, '0001', NULL, 'Citibank Paulista'), (4002, 422, '0015', NULL, 'Safra Faria Lima')
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito_conta, nome) VALUES
  (4001, 4001, 1, '11223344', '5', 'Pagamentos Citibank'), (4002, 4002, 1, '556677', '8', 'Pagamentos Safra')
ON CONFLICT DO NOTHING;
UPDATE zorva_fis.empresa SET cgc = cnpj WHERE cgc IS NULL;

-- A supplier without a bank of its own whose entity has an inactive account
-- first and two active ones: the parts default from the lowest active key.
INSERT INTO zorva_ven.entidade (id_entidade, nome, ativa) VALUES (4003, 'Serralheria Nova Era Ltda', 1);
INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, tipo_pessoa, cgc, situacao, id_entidade) VALUES
  (4003, 'Serralheria Nova Era Ltda', 'Nova Era', 'J', '45.781.234/0001-51', 'A', 4003);
INSERT INTO zorva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, codigo_banco, agencia, digito_agencia,
                                               conta, digito_conta, ativa) VALUES
  (4001, 4003, 104, '0999', '1', '000111', '2', 0),
  (4002, 4003, 237, '3381', '0', '0012345', '6', 1),
  (4003, 4003, 341, '0445', '7', '0078901', '2', 1)
ON CONFLICT DO NOTHING;

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,
    data_emissao, data_vencimento_original, data_vencimento, valor, valor_carteira, modalidade_pagamento) VALUES
  (4001, 1, 1, 501, 'MODALIDADE-CITI', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 5, CURRENT_DATE + 20, CURRENT_DATE + 20, 1000.00, 200.00, '00'),
  (4002, 1, 1, 502, 'MODALIDADE-SAFRA', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 5, CURRENT_DATE + 20, CURRENT_DATE + 20, 900.00, 600.00, '00'),
  (4003, 1, 1, 4003, 'MODALIDADE-LIVRE', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 5, CURRENT_DATE + 25, CURRENT_DATE + 25, 300.00, 0.00, '00'),
  (4004, 1, 1, 501, 'MODALIDADE-FAVORECIDO', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 5, CURRENT_DATE + 25, CURRENT_DATE + 25, 250.00, 0.00, '00');
UPDATE zorva_fin.titulo_pagar SET codigo_favorecido = 502, id_conta_corrente_entidade = 71 WHERE sequencial_titulo_pagar = 4004;

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor, modalidade_pagamento,
    descricao_modalidade, codigo_banco_modalidade, razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, codigo_filial, valor_documento, codigo_indice) VALUES
  -- Citibank: a TED in the written batch, a transfer in the open one.
  (4001, 4001, 500.00, '083', 'TED (novo)', 745, 'Metalúrgica Boa Vista Ltda', 'J', '12.345.678/0001-95', 1, 1234, '5', 98765, '0', '1', NULL, 0, 1),
  (4002, 4001, 300.00, '072', 'Transf. de fundos entre contas Citibank', 745, 'Metalúrgica Boa Vista Ltda', 'J',
   '12.345.678/0001-95', 745, 1, NULL, 5566778, '4', '1', NULL, 0, 1),
  -- Safra: a cashier's cheque paid (settled), a collection rejected by the bank, a credit still free.
  (4003, 4002, 200.00, 'CHQ', 'Cheque Administrativo', 422, 'Transportes Rio Claro Ltda', 'J', '23.456.789/0001-95',
   341, 445, NULL, 11223, '4', '1', NULL, 0, 1),
  (4004, 4002, 400.00, 'COB', 'Liquidação de Cobrança de Outros Bancos', 422, 'Transportes Rio Claro Ltda', 'J',
   '23.456.789/0001-95', 341, 445, NULL, 11223, '4', '1', NULL, 0, 1),
  (4005, 4002, 100.00, 'CC', 'Crédito em Conta Corrente', 422, 'Transportes Rio Claro Ltda', 'J', '23.456.789/0001-95',
   341, 445, NULL, 11223, '4', '1', NULL, 0, 1),
  -- The favoured party's part: its account, not the supplier's.
  (4006, 4004, 250.00, '01', 'Crédito em Conta Corrente', 341, 'Transportes Rio Claro Ltda', 'J', '23456789000195',
   341, 445, '1', 11223, '4', '1', NULL, 0, 1);
SELECT setval('zorva_fin.sq_titulo_pagar_modalidade',
              greatest((SELECT max(id_titulo_pagar_modalidade) FROM zorva_fin.titulo_pagar_modalidade), 4100)::bigint);

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, sequencial_conta_corrente,
                                            data_pagamento, tipo, situacao, nome_arquivo) VALUES
  (4001, 4001, 1, 4001, CURRENT_DATE, 'E', 'A', NULL),
  (4002, 4002, 1, 4001, CURRENT_DATE - 1, 'E', 'A', NULL),
  (4003, 4003, 1, 4002, CURRENT_DATE - 2, 'E', 'A', NULL);
INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, sequencial_titulo_pagar,
                                                 id_titulo_pagar_modalidade, retorno) VALUES
  (40021, 4002, 4001, 4001, NULL),
  (40011, 4001, 4001, 4002, NULL),
  (40031, 4003, 4002, 4003, 'O'),
  (40032, 4003, 4002, 4004, 'R');
-- Sent with these items: a sent batch takes no more.
UPDATE zorva_fin.pagamento_eletronico SET situacao = 'E',
       nome_arquivo = CASE sequencial_pagamento WHEN 4002 THEN 'CITI4002.REM' ELSE 'SAFRA4003.REM' END
 WHERE sequencial_pagamento IN (4002, 4003);
INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, codigo_especie_movimento, documento, data, valor, situacao) VALUES
  (94003, 'CHQ', 'CHQ-4003', CURRENT_DATE - 1, 200.00, 'C');
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data,
                                        valor_bruto, valor_liquido, moeda_pagamento, id_titulo_pagar_modalidade) VALUES
  (14003, 4002, 94003, CURRENT_DATE - 1, 200.00, 200.00, 1, 4003);
UPDATE zorva_fin.titulo_pagar SET valor_pago = 200.00 WHERE sequencial_titulo_pagar = 4002;
SELECT setval('zorva_fin.sq_titulo_pagar', greatest((SELECT max(sequencial_titulo_pagar) FROM zorva_fin.titulo_pagar), 4100)::bigint);

-- The operator may write a part's account into the supplier's register when
-- the deployment asks for that right.
UPDATE zorva_rh.funcionario SET altera_conta_fornecedor = 1 WHERE username = upper(session_user::text);
