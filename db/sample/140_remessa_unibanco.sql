-- Sample batch 409 of the sample company, paid through its Unibanco account,
-- with an item of every detail of the bank's 320-column file: a TED to another
-- bank, a credit in a Unibanco account, an OCT, a payment order, DARF Simples,
-- DARF Normal, GPS, a title of Unibanco's own (paid late, with interest),
-- another bank's title paid less its rebate, and a transfer to the company's
-- other Unibanco account. It stands on the suppliers of the Banco do Brasil
-- sample; its keys are its own so that other samples may come beside it.

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb) VALUES
  (409, 'UNIBANCO - UNIÃO DE BANCOS BRASILEIROS S.A.', 'unibanco', 'unibanco', 'CNAB 320', '33700394');

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (4091, 409, '0512', '4', 'Ribeirão Preto Praça XV');

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome) VALUES
  (4091, 4091, 1, '204871', '5', 'Movimento Unibanco'),
  (4092, 4091, 1, '204880', '2', 'Aplicação Unibanco');

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (4091, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (4091, 1, 'NF 7710/1',   NULL,          12, '2025-02-17', '2025-03-17', '2025-03-17', 1500.00, 0,     0, 0,    NULL, 'N'),
  (4092, 1, 'NF 7722/1',   NULL,          10, '2025-02-18', '2025-03-17', '2025-03-17', 2750.00, 0,     0, 0,    NULL, 'N'),
  (4093, 1, 'OC 1234',     'OC-001234',   10, '2025-02-18', '2025-03-17', '2025-03-17', 640.00,  0,     0, 0,    NULL, 'N'),
  (4094, 1, 'RPA 31',      NULL,          11, '2025-03-03', '2025-03-17', '2025-03-17', 1200.00, 0,     0, 0,    NULL, 'M'),
  (4095, 1, 'DAS 02/25',   NULL,          14, '2025-03-05', '2025-03-20', '2025-03-20', 1234.56, 0,     0, 0,    NULL, 'M'),
  (4096, 1, 'DARF 0561',   NULL,          14, '2025-03-05', '2025-03-20', '2025-03-20', 1843.20, 0,     0, 0,    NULL, 'M'),
  (4097, 1, 'GPS 02/25',   NULL,          15, '2025-03-05', '2025-03-20', '2025-03-20', 4435.00, 0,     0, 0,    NULL, 'M'),
  (4098, 1, 'DUP 5501-C',  '12345678901', 10, '2025-02-10', '2025-03-12', '2025-03-12', 980.00,  0,     0, 1.00, NULL, 'N'),
  (4099, 1, 'DUP 9931-A',  '00012345678', 12, '2025-02-20', '2025-03-17', '2025-03-17', 845.90,  15.00, 0, 0,    NULL, 'N');

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade, codigo_compensacao,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento,
    campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, codigo_banco, nosso_numero,
    tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, numero_referencia_tributo,
    exercicio, valor_receita_bruta_acumulada) VALUES
  -- TED to an account at another bank.
  (4091, 4091, 1500.00, '01', 'Crédito em Conta Corrente de Outros Bancos (DOC / TED)', '1', 409, '7',
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, 3381, '0', 12345, '6', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
  -- Credit in an account at Unibanco, by DOC.
  (4092, 4092, 2750.00, '02', 'Crédito em Conta Corrente do Unibanco', '2', 409, '5',
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 409, 512, NULL, 337015, '8', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
  -- OCT: the OC number stands in the title's bank number.
  (4093, 4093, 640.00, '03', 'OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial', '1', 409, NULL,
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 409, 512, NULL, 337015, '8', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
  -- Payment order to a person.
  (4094, 4094, 1200.00, '04', 'Ordem Pagamento/Cheque Administrativo', '1', 409, NULL,
   'João Antônio Ribeiro', 'F', '529.982.247-25', 409, 512, NULL, NULL, NULL, '1', 'REC',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
  -- DARF Simples: 1,234.56 on an accumulated revenue of 100,000.00.
  (4095, 4095, 1234.56, '05', 'Tributo - DARF Simples', NULL, 409, NULL,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, '1', '2',
   NULL, 0, NULL, NULL, NULL, NULL,
   '2', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '6106', NULL, '28022025', 100000.00),
  -- DARF Normal with its reference number.
  (4096, 4096, 1843.20, '06', 'Tributo - DARF Normal', NULL, 409, '1',
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, '1', '2',
   NULL, 0, NULL, NULL, NULL, NULL,
   '2', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0561', '123', '28022025', 0),
  -- GPS of the month.
  (4097, 4097, 4435.00, '07', 'Tributo - GPS (Guia da Previdência Social)', NULL, 409, NULL,
   'Instituto Nacional do Seguro Social', 'J', '29.456.178/0001-23', NULL, NULL, NULL, NULL, NULL, '1', '1',
   NULL, 0, NULL, NULL, NULL, NULL,
   '1', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '2100', NULL, '022025', 0),
  -- Unibanco's own title, paid five days late with its interest.
  (4098, 4098, 985.00, '30', 'Liquidação de Títulos do Próprio Banco', '1', 409, NULL,
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 409, NULL, NULL, NULL, NULL, '1', 'DUP',
   '4091234567890123456789012', 980.00, '1018', '7', 409, '12345678901',
   NULL, NULL, NULL, NULL, NULL, NULL, 0),
  -- Another bank's title, bar code as read, paid less its rebate.
  (4099, 4099, 830.90, '31', 'Pagamento de Títulos de Outros Bancos', '1', 409, NULL,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, 3381, '0', 12345, '6', '1', 'DUP',
   '3381090001234567800123450', 845.90, '1023', '2', 237, '00012345678',
   NULL, NULL, NULL, NULL, NULL, NULL, 0);

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (409, 409, 1, 4091, '2025-03-17', 'E', 'A', 0, 'Fornecedores, boletos e tributos pelo Unibanco');

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (40901, 409, 4091, 4091), (40902, 409, 4092, 4092), (40903, 409, 4093, 4093), (40904, 409, 4094, 4094),
  (40905, 409, 4095, 4095), (40906, 409, 4096, 4096), (40907, 409, 4097, 4097), (40908, 409, 4098, 4098),
  (40909, 409, 4099, 4099);

INSERT INTO zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, finalidade_doc, tipo_doc,
    tipo_conta) VALUES
  (40910, 409, 4092, 'TRF-0317', '1', 5000.00, '02', '1', NULL, '1');

-- The sequences go past every key of the samples, whatever order they load in.
SELECT setval('zorva_fin.sq_agencia', (SELECT CAST(max(sequencial_agencia) AS bigint) FROM zorva_fin.agencia));
SELECT setval('zorva_fin.sq_conta_corrente', (SELECT CAST(max(sequencial_conta_corrente) AS bigint) FROM zorva_fin.conta_corrente));
SELECT setval('zorva_fin.sq_titulo_pagar', (SELECT CAST(max(sequencial_titulo_pagar) AS bigint) FROM zorva_fin.titulo_pagar));
SELECT setval('zorva_fin.sq_titulo_pagar_modalidade',
              (SELECT CAST(max(id_titulo_pagar_modalidade) AS bigint) FROM zorva_fin.titulo_pagar_modalidade));
SELECT setval('zorva_fin.sq_pagamento_eletronico', (SELECT CAST(max(sequencial_pagamento) AS bigint) FROM zorva_fin.pagamento_eletronico));
SELECT setval('zorva_fin.sq_item_pagamento_eletronico',
              (SELECT CAST(max(sequencial_item_pagamento) AS bigint) FROM zorva_fin.item_pagamento_eletronico));
SELECT setval('zorva_fin.sq_item_pagamento_transf',
              (SELECT CAST(max(id_item_pagamento_transf) AS bigint) FROM zorva_fin.item_pagamento_transferencia));
