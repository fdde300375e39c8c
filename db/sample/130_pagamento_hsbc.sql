-- Sample electronic payment batch of the sample company paid through its HSBC
-- account (batch 399): a credit to an account at HSBC, a DOC to another bank,
-- a salary cheque, an INSS payment with its segment D, a boleto of HSBC's own
-- collection and one of another bank with a rebate, and a DOC from the
-- company's HSBC account to its Banco do Brasil account, in a transfer lote.

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb) VALUES
  (399, 'HSBC BANK BRASIL S.A.', 'hsbc', 'hsbc', 'CNAB 240', '01701201');

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (399, 399, '0789', NULL, 'Ribeirão Preto HSBC');

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, numero_conta_hsbc, digito_conta_hsbc,
                                      identificacao_empresa) VALUES
  (399, 399, 1, '0123456', '7', 'Movimento HSBC', '0123456', '7', '204518');

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (399, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, endereco, numero, bairro,
                                  cidade, cep, uf, email, fone, codigo_banco, codigo_agencia, digito_agencia,
                                  conta_corrente_fornecedor, digito_conta_corrente, tipo_conta) VALUES
  (399, 'Metalúrgica São Cristóvão Ltda', 'J', '45.781.234/0001-51', 'Rua Álvares Cabral', '910', 'Jardim Paulista',
   'Ribeirão Preto', '14025-010', 'SP', NULL, NULL, 399, '0789', NULL, '7654321', '08', '1');

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (39901, 1, 'NF 8120/1',   NULL,          399, '2025-02-20', '2025-03-24', '2025-03-24', 4180.00, 0,    0, 0, NULL, 'N'),
  (39902, 1, 'RPA 40',      NULL,          11,  '2025-03-01', '2025-03-24', '2025-03-24', 1950.00, 0,    0, 0, NULL, 'M'),
  (39903, 1, 'FOLHA 03/25', NULL,          11,  '2025-03-01', '2025-03-24', '2025-03-24', 2870.55, 0,    0, 0, NULL, 'M'),
  (39904, 1, 'GPS 02/25',   NULL,          15,  '2025-03-05', '2025-03-20', '2025-03-20', 4435.00, 0, 35.00, 0, NULL, 'M'),
  (39905, 1, 'DUP 5501-A',  '00004455667', 399, '2025-02-25', '2025-03-24', '2025-03-24', 760.00,  0,    0, 0, NULL, 'N'),
  (39906, 1, 'DUP 1301-C',  '00012345678', 12,  '2025-02-20', '2025-03-28', '2025-03-28', 540.00,  12.50, 0, 0, NULL, 'N');

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade, codigo_compensacao,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento,
    campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, codigo_banco, nosso_numero, carteira,
    codigo_barra_boleto, pagamento_fgts, exercicio, id_parametro_pagamento_inss) VALUES
  -- Credit to an account at HSBC: the two-character digit gives its first
  -- character to the account.
  (39901, 39901, 4180.00, '01', 'Crédito em Conta Corrente', '20', 399, NULL,
   'Metalúrgica São Cristóvão Ltda', 'J', '45.781.234/0001-51', 399, 789, NULL, 7654321, '08', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL),
  -- TED to an account at another bank, through the clearing house stored with it.
  (39902, 39902, 1950.00, '03', 'DOC/TED', '20', 399, '018',
   'João Antônio Ribeiro', 'F', '529.982.247-25', 341, 445, NULL, 78901, '2', '1', 'REC',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL),
  -- Salary cheque.
  (39903, 39903, 2870.55, '07', 'Emissão de Cheque Salário', '30', 399, NULL,
   'João Antônio Ribeiro', 'F', '529.982.247-25', 399, NULL, NULL, NULL, NULL, '1', 'REC',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL),
  -- INSS of February, paid late with its fine: the payment code, the competence,
  -- and the principal and the fine apart in segment D.
  (39904, 39904, 4435.00, '34', 'Arrecadação de Tributos Federeais', '22', 399, NULL,
   'Comércio de Ferragens Exemplo Ltda', 'J', '11.222.333/0001-81', 399, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, '022025', 1),
  -- Boleto of HSBC's own collection.
  (39905, 39905, 760.00, '30', 'Títulos em Cobrança no HSBC', '98', 399, NULL,
   'Metalúrgica São Cristóvão Ltda', 'J', '45.781.234/0001-51', 399, 789, NULL, 7654321, '08', '1', 'DUP',
   '0445566700004455667012302', 760.00, '1033', '1', 399, '00004455667', 'CNR',
   NULL, 0, NULL, NULL),
  -- Boleto of another bank, paid less its rebate.
  (39906, 39906, 527.50, '31', 'Títulos de Outros Bancos', '98', 399, NULL,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', 'DUP',
   '3381090001234567800123450', 540.00, '1037', '3', 237, '00012345678', '09',
   NULL, 0, NULL, NULL);

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (399, 1, 1, 399, '2025-03-24', 'E', 'A', 0, 'Fornecedores, salários, INSS e boletos pelo HSBC');

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (39901, 399, 39901, 39901), (39902, 399, 39902, 39902), (39903, 399, 39903, 39903),
  (39904, 399, 39904, 39904), (39905, 399, 39905, 39905), (39906, 399, 39906, 39906);

INSERT INTO zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, finalidade_doc, tipo_doc,
    tipo_conta) VALUES
  (39951, 399, 1, 'TRF-0324', '1', 15000.00, '03', '50', NULL, '1');
