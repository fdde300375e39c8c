-- Sample PAG-FOR batches of the sample company, paid through its Bradesco
-- account (layout "CNAB 500"):
--   batch 21: one payment of every modality of the file: credit in account
--             (01, with a rebate), cheque OP (02), DOC (03, a late title with
--             fine and interest), real-time credit (05, with a discount), TED
--             CIP (07), TED STR (08, to a person named in the payment part), DDA
--             tracking at Bradesco and at another bank (30), boletos of Bradesco
--             and of another bank (31), and a transfer between the company's
--             own accounts;
--   batch 22: a batch without items, which gives no file.
-- Keys start at 2101 so that other samples keep theirs.

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (21, 237, '3381', '0', 'Ribeirão Preto Bradesco');
SELECT setval('zorva_fin.sq_agencia', CAST((SELECT MAX(sequencial_agencia) FROM zorva_fin.agencia) AS bigint));

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, identificacao_empresa, conta_complementar) VALUES
  (21, 21, 1, '0012345', '6', 'Movimento Bradesco', '00345678', '0004512');
SELECT setval('zorva_fin.sq_conta_corrente', CAST((SELECT MAX(sequencial_conta_corrente) FROM zorva_fin.conta_corrente) AS bigint));

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (21, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_desconto, tipo_desconto, desconto,
                                    data_baixa, origem) VALUES
  (2101, 1, '12-345/1',      NULL, 10, '2025-02-15', '2025-03-17', '2025-03-17', 1000.00, 10.00, 0,    0,    NULL, 'V', 0, NULL, 'L'),
  (2102, 1, 'RPA 31',        NULL, 11, '2025-03-01', '2025-03-17', '2025-03-17', 7250.00, 0,     0,    0,    NULL, 'V', 0, NULL, 'M'),
  (2103, 1, 'DUP 7702-C',    NULL, 12, '2025-02-10', '2025-03-10', '2025-03-10', 845.90,  0,     5.00, 0.50, NULL, 'V', 0, NULL, 'N'),
  (2104, 1, 'NF 5120/2',     NULL, 10, '2025-02-28', '2025-03-20', '2025-03-20', 2000.00, 0,     0,    0,    '2025-03-20', 'V', 20.00, NULL, 'N'),
  (2105, 1, 'RPA 32',        NULL, 11, '2025-03-03', '2025-03-17', '2025-03-17', 3200.00, 0,     0,    0,    NULL, 'V', 0, NULL, 'M'),
  (2106, 1, 'Comissão 03/25', NULL, 10, '2025-03-05', '2025-03-17', '2025-03-17', 15000.00, 0,   0,    0,    NULL, 'V', 0, NULL, 'M'),
  (2107, 1, 'DUP 8810-A',    NULL, 12, '2025-02-20', '2025-03-17', '2025-03-17', 410.00,  0,     0,    0,    NULL, 'V', 0, NULL, 'N'),
  (2108, 1, 'DUP 8811-B',    NULL, 12, '2025-02-20', '2025-03-17', '2025-03-17', 655.00,  0,     0,    0,    NULL, 'V', 0, NULL, 'N'),
  (2109, 1, 'DUP 9950-A',    NULL, 12, '2025-02-27', '2025-03-20', '2025-03-20', 300.00,  0,     0,    0,    NULL, 'V', 0, NULL, 'N'),
  (2110, 1, 'DUP 9951-B',    NULL, 12, '2025-02-27', '2025-03-20', '2025-03-20', 250.00,  5.00,  0,    0,    NULL, 'V', 0, NULL, 'N');
SELECT setval('zorva_fin.sq_titulo_pagar', CAST((SELECT MAX(sequencial_titulo_pagar) FROM zorva_fin.titulo_pagar) AS bigint));

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento, instrucao, hora_consulta_saldo,
    campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, codigo_indice, carteira, nosso_numero,
    codigo_rastreamento, moeda, reconhecimento_divida, codigo_motivo_alegacao) VALUES
  -- Credit in an account at Bradesco, invoice number 12-345/1, less its rebate.
  (2101, 2101, 990.00, '01', 'Crédito em Conta Corrente', NULL, 237,
   NULL, NULL, NULL, 237, 1234, '5', 98765, '4', 'CC', '01', NULL, '10:15',
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Cheque OP to the supplier, collected at the agency.
  (2102, 2102, 7250.00, '02', 'Cheque OP', NULL, 237,
   NULL, NULL, NULL, 237, 3381, '0', NULL, NULL, NULL, '03', 'Retirar na agência até às 16h, com documento', NULL,
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  -- TED CIP to another bank: a late title, with its fine and interest.
  (2103, 2103, 854.40, '07', 'TED CIP', '01', 237,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 341, 445, NULL, 78901, '2', '01', 'DUP', NULL, NULL,
   'C', 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Real-time credit in a savings account, with a discount until 20/03.
  (2104, 2104, 1980.00, '05', 'Crédito em Conta Corrente Real Time', NULL, 237,
   NULL, NULL, NULL, 237, 2345, '6', 55501, '2', 'PP', 'NF', NULL, NULL,
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  -- TED CIP to the supplier at another bank.
  (2105, 2105, 3200.00, '07', 'TED CIP', '05', 237,
   NULL, NULL, NULL, 341, 445, '1', 78901, '2', '01', 'REC', NULL, NULL,
   'C', 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  -- TED STR to a person named in the payment part.
  (2106, 2106, 15000.00, '08', 'TED STR', '10', 237,
   'Maria José da Conceição', 'F', '123.456.789-09', 1, 1584, '7', 99887, 'X', '01', 'REC', NULL, NULL,
   'D', 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  -- DDA title of Bradesco, found by its tracking code.
  (2107, 2107, 410.00, '30', 'Rastreamento de Titulos (DDA)', NULL, 237,
   NULL, NULL, NULL, 237, NULL, NULL, NULL, NULL, NULL, 'DUP', NULL, NULL,
   NULL, 0, NULL, NULL, 1, NULL, NULL, '2370000410000107', NULL, NULL, NULL),
  -- DDA title of another bank, with its bar-code data.
  (2108, 2108, 655.00, '30', 'Rastreamento de Titulos (DDA)', NULL, 237,
   NULL, NULL, NULL, 341, NULL, NULL, NULL, NULL, NULL, 'DUP', NULL, NULL,
   '1091234567890123456789012', 0, NULL, '8', 1, NULL, NULL, '3410000655000108', '9', 'S', '0000'),
  -- Boleto of Bradesco: wallet and "nosso número".
  (2109, 2109, 300.00, '31', 'Pagamento de Títulos', NULL, 237,
   NULL, NULL, NULL, 237, 3381, '0', 12345, '6', NULL, 'DUP', NULL, NULL,
   '3381090001234567800123450', 300.00, '1026', '8', 9, '09', '00012345678', NULL, NULL, NULL, NULL),
  -- Boleto of another bank without its read value, less a rebate.
  (2110, 2110, 245.00, '31', 'Pagamento de Títulos', NULL, 237,
   NULL, NULL, NULL, 341, NULL, NULL, NULL, NULL, NULL, 'DUP', NULL, NULL,
   '1091234567890123456789012', 0, '1026', '1', 9, NULL, NULL, NULL, NULL, NULL, NULL);
-- The bank that issued each boleto, which the editor keeps beside its parts.
UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_banco = codigo_banco_fornecedor
 WHERE sequencial_titulo_pagar IN (2109, 2110);
SELECT setval('zorva_fin.sq_titulo_pagar_modalidade',
              CAST((SELECT MAX(id_titulo_pagar_modalidade) FROM zorva_fin.titulo_pagar_modalidade) AS bigint));

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (21, 21, 1, 21, '2025-03-17', 'E', 'A', 0, 'Fornecedores da semana pelo Bradesco'),
  (22, 22, 1, 21, '2025-03-17', 'E', 'A', 0, 'Lote ainda sem pagamentos');
SELECT setval('zorva_fin.sq_pagamento_eletronico', CAST((SELECT MAX(sequencial_pagamento) FROM zorva_fin.pagamento_eletronico) AS bigint));

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (2101, 21, 2101, 2101), (2102, 21, 2102, 2102), (2103, 21, 2103, 2103), (2104, 21, 2104, 2104),
  (2105, 21, 2105, 2105), (2106, 21, 2106, 2106), (2107, 21, 2107, 2107), (2108, 21, 2108, 2108),
  (2109, 21, 2109, 2109), (2110, 21, 2110, 2110);
SELECT setval('zorva_fin.sq_item_pagamento_eletronico',
              CAST((SELECT MAX(sequencial_item_pagamento) FROM zorva_fin.item_pagamento_eletronico) AS bigint));

INSERT INTO zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, finalidade_doc, tipo_doc,
    tipo_conta) VALUES
  (2151, 21, 2, 'TRF-0317', '2', 5000.00, '07', '01', 'C', '1');
SELECT setval('zorva_fin.sq_item_pagamento_transf',
              CAST((SELECT MAX(id_item_pagamento_transf) FROM zorva_fin.item_pagamento_transferencia) AS bigint));
