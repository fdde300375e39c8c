-- Sample batch 745 of the sample company, paid through its Citibank account:
-- a TED and a cashier's cheque to payees at other banks, a transfer to a
-- payee's account at Citibank (a title with expenses and a rebate), a boleto
-- by its typed line, and a transfer to the company's own account.

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb) VALUES
  (745, 'BANCO CITIBANK S.A.', 'citibank', NULL, 'CNAB 600', '33479023');

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (745, 745, '0001', NULL, 'Citibank Paulista');
SELECT setval('zorva_fin.sq_agencia', (SELECT max(sequencial_agencia) FROM zorva_fin.agencia)::bigint);

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome) VALUES
  (745, 745, 1, '87654321', '0', 'Movimento Citibank');
SELECT setval('zorva_fin.sq_conta_corrente', (SELECT max(sequencial_conta_corrente) FROM zorva_fin.conta_corrente)::bigint);

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (745, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, despesas, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (7451, 1, 'RPA 31',      NULL,          11, '2025-03-01', '2025-03-17', '2025-03-17', 7250.00, 0,    0,    0, 0, NULL, 'M'),
  (7452, 1, 'NF 4620/1',   NULL,          10, '2025-02-25', '2025-03-17', '2025-03-17', 98.50,   2.00, 0.50, 0, 0, NULL, 'N'),
  (7453, 1, 'NF 4633/1',   NULL,          12, '2025-02-26', '2025-03-18', '2025-03-18', 845.90,  0,    0,    0, 0, NULL, 'N'),
  (7454, 1, 'DUP 9960-A',  '00012345678', 12, '2025-02-27', '2025-03-20', '2025-03-20', 410.00,  0,    0,    0, 0, NULL, 'N');
SELECT setval('zorva_fin.sq_titulo_pagar', (SELECT max(sequencial_titulo_pagar) FROM zorva_fin.titulo_pagar)::bigint);

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, codigo_banco_modalidade, razao_social_favorecido,
    tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_banco_fornecedor, codigo_agencia_fornecedor,
    digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, tipo_conta, tipo_documento,
    valor_documento, codigo_filial, linha_digitavel_boleto) VALUES
  -- TED to a payee at another bank.
  (7451, 7451, 7250.00, '083', 'TED (novo)', 745, 'João Antônio Ribeiro', 'F', '529.982.247-25', 341, 445, '7',
   78901, '2', '1', '01', 0, NULL, NULL),
  -- Transfer to the payee's account at Citibank; the title's expenses and
  -- rebate are in the amount of the payment part: 98.50 + 2.00 - 0.50.
  (7452, 7452, 100.00, '072', 'Transf. de fundos entre contas Citibank', 745,
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 745, 1, NULL, 5566778, '4', '1', '01', 0,
   NULL, NULL),
  -- Cashier's cheque, to be collected at the destination branch.
  (7453, 7453, 845.90, '073', 'Cheque administrativo', 745, 'Gráfica Rápida Impressos Ltda', 'J',
   '60.812.345/0001-71', 237, 3381, '0', 12345, '6', '1', '01', 0, '012', NULL),
  -- Boleto by its typed line.
  (7454, 7454, 410.00, '081', 'Pagamento de título bancário (Ficha de Compensação)', 745,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', '01', 410.00,
   NULL, '23793381029000123456778001234505710280000041000');
SELECT setval('zorva_fin.sq_titulo_pagar_modalidade',
              (SELECT max(id_titulo_pagar_modalidade) FROM zorva_fin.titulo_pagar_modalidade)::bigint);

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (745, 74, 1, 745, '2025-03-17', 'E', 'A', 0, 'Fornecedores pelo Citibank');
SELECT setval('zorva_fin.sq_pagamento_eletronico', (SELECT max(sequencial_pagamento) FROM zorva_fin.pagamento_eletronico)::bigint);

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (7451, 745, 7451, 7451), (7452, 745, 7452, 7452), (7453, 745, 7453, 7453), (7454, 745, 7454, 7454);
SELECT setval('zorva_fin.sq_item_pagamento_eletronico',
              (SELECT max(sequencial_item_pagamento) FROM zorva_fin.item_pagamento_eletronico)::bigint);

INSERT INTO zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, finalidade_doc, tipo_doc,
    tipo_conta) VALUES
  (7459, 745, 2, 'TRF-0318', '1', 3000.00, '083', '20', NULL, '1');
SELECT setval('zorva_fin.sq_item_pagamento_transf',
              (SELECT max(id_item_pagamento_transf) FROM zorva_fin.item_pagamento_transferencia)::bigint);
