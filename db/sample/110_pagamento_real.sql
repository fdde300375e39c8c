-- Sample electronic payment batch of the sample company paid through its
-- Banco Real account (batch 356): a credit to an account at Real, a TED to
-- another bank, a boleto with a rebate (bar code as read) and one rebuilt from
-- its due date, an energy bill, an FGTS collection with its segment W, a DARF,
-- a GPS and an IPVA.

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb) VALUES
  (356, 'BANCO REAL S.A.', 'real', 'real', 'CNAB 240', '33066408');

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (356, 356, '0741', '0', 'Ribeirão Preto Real');

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, codigo_convenio_pagamento) VALUES
  (356, 356, 1, '5803211', '4', 'Movimento Banco Real', NULL);

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (356, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, endereco, numero, bairro,
                                  cidade, cep, uf, email, fone, codigo_banco, codigo_agencia, digito_agencia,
                                  conta_corrente_fornecedor, digito_conta_corrente, tipo_conta) VALUES
  (356, 'Auto Peças Real Comércio Ltda', 'J', '45.781.234/0001-51', 'Rua Duque de Caxias', '300', 'Centro',
   'Ribeirão Preto', '14015-020', 'SP', NULL, NULL, 356, '0741', '0', '1200345', '7', '1'),
  (357, 'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', 'Avenida Rangel Pestana', '300', 'Sé',
   'São Paulo', '01017-911', 'SP', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (35601, 1, 'NF 7710/1',   NULL,          356, '2025-02-15', '2025-03-24', '2025-03-24', 2350.00, 0,    0, 0, NULL, 'N'),
  (35602, 1, 'RPA 31',      NULL,          11,  '2025-03-01', '2025-03-24', '2025-03-24', 3100.00, 0,    0, 0, NULL, 'M'),
  (35603, 1, 'DUP 1207-A',  '00012345678', 12,  '2025-02-20', '2025-03-24', '2025-03-24', 100.00,  5.00, 0, 0, NULL, 'N'),
  (35604, 1, 'DUP 1208-B',  '00098765432', 12,  '2025-02-27', '2025-03-28', '2025-03-28', 212.40,  0,    0, 0, NULL, 'N'),
  (35605, 1, 'CONTA 04/25', NULL,          13,  '2025-03-03', '2025-03-25', '2025-03-25', 289.37,  0,    0, 0, NULL, 'M'),
  (35606, 1, 'FGTS 03/25',  NULL,          16,  '2025-03-05', '2025-03-25', '2025-03-25', 3412.88, 0,    0, 0, NULL, 'M'),
  (35607, 1, 'DARF 0561',   NULL,          14,  '2025-03-05', '2025-03-25', '2025-03-25', 1843.20, 0,    0, 0, NULL, 'M'),
  (35608, 1, 'GPS 03/25',   NULL,          15,  '2025-03-05', '2025-03-25', '2025-03-25', 4435.00, 0,    0, 0, NULL, 'M'),
  (35609, 1, 'IPVA 2025',   NULL,          357, '2025-01-10', '2025-03-25', '2025-03-25', 1287.45, 0,    0, 0, NULL, 'M');

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade, codigo_compensacao,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento,
    campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, codigo_banco, nosso_numero,
    codigo_barra_boleto, pagamento_fgts, id_fgts, numero_lacre_conect_social, digito_lacre_conect_social,
    tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, numero_referencia_tributo,
    exercicio, valor_outras_entidades, id_parametro_pagamento_inss,
    renavam, unidade_federativa, codigo_municipio, placa, numero_parcela_notificacao) VALUES
  -- Credit to an account at Real.
  (35601, 35601, 2350.00, '01', 'Crédito Conta Corrente', '20', 356, NULL,
   'Auto Peças Real Comércio Ltda', 'J', '45.781.234/0001-51', 356, 741, '0', 1200345, '7', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL,
   NULL, NULL, NULL, NULL, NULL),
  -- TED to another bank, through the clearing house stored with it.
  (35602, 35602, 3100.00, '03', 'DOC/TED', '20', 356, '018',
   'João Antônio Ribeiro', 'F', '529.982.247-25', 341, 445, '5', 78901, '2', '1', 'REC',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL,
   NULL, NULL, NULL, NULL, NULL),
  -- Boleto of another bank, bar code as read, paid less its rebate.
  (35603, 35603, 95.00, '31', 'Título de Outros Bancos', '98', 356, NULL,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', 'DUP',
   '3381090001234567800123450', 100.00, '1033', '9', 237, '00012345678',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL,
   NULL, NULL, NULL, NULL, NULL),
  -- Boleto without the read value: rebuilt from its due date and amount.
  (35604, 35604, 212.40, '31', 'Título de Outros Bancos', '98', 356, NULL,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', 'DUP',
   '3381090009876543200123450', 0, NULL, NULL, 237, '00098765432',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL,
   NULL, NULL, NULL, NULL, NULL),
  -- Energy bill with a bar code.
  (35605, 35605, 289.37, '11', 'Contas e Tributos com Código de Barras', '98', 356, NULL,
   'Companhia Paulista de Força e Luz', 'J', '33.978.123/0001-50', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL,
   '83650000002893700190000123456789012345678902', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL,
   NULL, NULL, NULL, NULL, NULL),
  -- FGTS collection: bill with a bar code and its segment W.
  (35606, 35606, 3412.88, '11', 'Contas e Tributos com Código de Barras', '22', 356, NULL,
   'Caixa Econômica Federal - FGTS', 'J', '00.360.443/0001-93', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL,
   '85870000034128801790011222333000181202503002', 1, '0011222333000181', '123456789', '07',
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0115', NULL, '032025', 0, NULL,
   NULL, NULL, NULL, NULL, NULL),
  -- DARF.
  (35607, 35607, 1843.20, '16', 'DARF Normal', '22', 356, NULL,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0561', '', '28022025', 0, NULL,
   NULL, NULL, NULL, NULL, NULL),
  -- GPS.
  (35608, 35608, 4435.00, '17', 'GPS', '22', 356, NULL,
   'Instituto Nacional do Seguro Social', 'J', '29.456.178/0001-23', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '2100', NULL, '032025', 315.00, 1,
   NULL, NULL, NULL, NULL, NULL),
  -- IPVA of the company's van, in one payment.
  (35609, 35609, 1287.45, '25', 'IPVA', '22', 356, NULL,
   'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '1', NULL, '2025', 0, NULL,
   '00123456789', 'SP', '7107', 'FRX4B21', '1');

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (356, 1, 1, 356, '2025-03-24', 'E', 'A', 0, 'Fornecedores, boletos e tributos pelo Banco Real');

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (35601, 356, 35601, 35601), (35602, 356, 35602, 35602), (35603, 356, 35603, 35603),
  (35604, 356, 35604, 35604), (35605, 356, 35605, 35605), (35606, 356, 35606, 35606),
  (35607, 356, 35607, 35607), (35608, 356, 35608, 35608), (35609, 356, 35609, 35609);
