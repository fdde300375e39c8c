-- Sample electronic payment batch of the sample company paid through its
-- account at a bank with no layout of its own (batch 756, bank 756), sent in
-- the standard CNAB 240 file with the version and density of the bank
-- register: a credit to an account, a TED to another bank and a transfer to
-- the company's own account (segments A and B), a boleto of another bank with
-- a rebate, bar code as read, and one of the bank itself rebuilt from its due
-- date (J and J-52), an energy bill (O), an FGTS collection (O and W), a DARF,
-- a GPS and a DARF Simples (N).

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb, versao_leiaute_arquivo_pagfor, densidade_gravacao_pagfor) VALUES
  (756, 'BANCO COOPERATIVO CENTRAL S.A.', 'cnab240', 'cnab240', 'CNAB 240', '02038232', '089', '1600');

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (756, 756, '3337', '5', 'Ribeirão Preto Cooperativa');

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, codigo_convenio_pagamento) VALUES
  (756, 756, 1, '80412', '3', 'Movimento Cooperativa', '4471203');

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (756, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (75601, 1, 'NF 8120/1',   NULL,          10, '2025-02-26', '2025-03-26', '2025-03-26', 1500.50, 0,    0, 0, NULL, 'N'),
  (75602, 1, 'RPA 40',      NULL,          11, '2025-03-10', '2025-03-26', '2025-03-26', 2780.00, 0,    0, 0, NULL, 'M'),
  (75603, 1, 'DUP 1330-A',  '00012345678', 12, '2025-02-25', '2025-03-26', '2025-03-26', 640.00,  10.00, 0, 0, NULL, 'N'),
  (75604, 1, 'DUP 2210',    '0000451',     10, '2025-03-03', '2025-04-02', '2025-04-02', 418.30,  0,    0, 0, NULL, 'N'),
  (75605, 1, 'CONTA 04/25', NULL,          13, '2025-03-05', '2025-03-26', '2025-03-26', 301.12,  0,    0, 0, NULL, 'M'),
  (75606, 1, 'FGTS 03/25',  NULL,          16, '2025-03-06', '2025-03-26', '2025-03-26', 3520.41, 0,    0, 0, NULL, 'M'),
  (75607, 1, 'DARF 0561',   NULL,          14, '2025-03-06', '2025-03-26', '2025-03-26', 1910.75, 0,    0, 0, NULL, 'M'),
  (75608, 1, 'GPS 03/25',   NULL,          15, '2025-03-06', '2025-03-26', '2025-03-26', 4518.00, 0,    0, 0, NULL, 'M'),
  (75609, 1, 'DAS 02/25',   NULL,          14, '2025-03-06', '2025-03-26', '2025-03-26', 450.00,  0,    0, 0, NULL, 'M');

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade, codigo_compensacao,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento, comp_tipo_servico,
    campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, codigo_indice, carteira, codigo_banco,
    nosso_numero, razao_social_pagador, tipo_pessoa_pagador, cnpj_cpf_pagador,
    razao_social_sacador, tipo_pessoa_sacador, cnpj_cpf_sacador,
    codigo_barra_boleto, data_vencimento_boleto, data_pagamento_boleto,
    pagamento_fgts, numero_lacre_conect_social, digito_lacre_conect_social,
    tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, numero_referencia_tributo,
    exercicio, valor_outras_entidades, valor_receita_bruta_acumulada, id_parametro_pagamento_inss) VALUES
  -- Credit to an account at the cooperative itself.
  (75601, 75601, 1500.50, '01', 'Crédito Conta Corrente', '20', 756, '000',
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 756, 452, '3', 103347, '0', '1', 'NF', '01',
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL),
  -- TED to another bank.
  (75602, 75602, 2780.00, '03', 'DOC/TED', '20', 756, '018',
   'João Antônio Ribeiro', 'F', '529.982.247-25', 341, 445, '5', 78901, '2', '1', 'REC', '01',
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL),
  -- Boleto of another bank, bar code as read, paid less its rebate, with its
  -- payer and guarantor drawer.
  (75603, 75603, 630.00, '31', 'Título de Outros Bancos', '98', 756, NULL,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', 'DUP', NULL,
   '3381090001234567800123450', 640.00, '1032', '1', 1, '09', 237,
   '00012345678', 'Comércio de Ferragens Exemplo Ltda', 'J', '11.222.333/0001-81',
   'Fomento Mercantil Paulista Ltda', 'J', '07.526.557/0001-00',
   NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL),
  -- Boleto of the bank itself without the read value: rebuilt from its due
  -- date and amount.
  (75604, 75604, 418.30, '30', 'Título do Próprio Banco', '98', 756, NULL,
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 756, NULL, NULL, NULL, NULL, '1', 'DUP', NULL,
   '1333700000451000020120010', 0, NULL, NULL, 1, NULL, 756,
   '0000451', NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL),
  -- Energy bill with a bar code.
  (75605, 75605, 301.12, '11', 'Contas e Tributos com Código de Barras', '98', 756, NULL,
   'Companhia Paulista de Força e Luz', 'J', '33.978.123/0001-50', NULL, NULL, NULL, NULL, NULL, '1', 'OUT', NULL,
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   '83660000003011200190000123456789012345678903', '2025-03-26', '2025-03-26',
   0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL),
  -- FGTS collection: bill with a bar code and its segment W.
  (75606, 75606, 3520.41, '11', 'Contas e Tributos com Código de Barras', '22', 756, NULL,
   'Caixa Econômica Federal - FGTS', 'J', '00.360.443/0001-93', NULL, NULL, NULL, NULL, NULL, '1', 'OUT', NULL,
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   '85800000035204101790011222333000181202503003', '2025-03-26', '2025-03-26',
   1, '987654321', '04', '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0115', NULL,
   '032025', 0, 0, NULL),
  -- DARF.
  (75607, 75607, 1910.75, '16', 'DARF Normal', '22', 756, NULL,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, '1', 'OUT', NULL,
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, 0, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0561', '0100000012345', '31032025', 0, 0, NULL),
  -- GPS.
  (75608, 75608, 4518.00, '17', 'GPS', '22', 756, NULL,
   'Instituto Nacional do Seguro Social', 'J', '29.456.178/0001-23', NULL, NULL, NULL, NULL, NULL, '1', 'OUT', NULL,
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, 0, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '2100', NULL, '032025', 322.00, 0, 1),
  -- DARF Simples: 4.50 per cent of the gross revenue.
  (75609, 75609, 450.00, '18', 'DARF Simples', '22', 756, NULL,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, '1', 'OUT', NULL,
   NULL, 0, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, 0, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '6106', NULL, '28022025', 0, 10000.00, NULL);

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (756, 1, 1, 756, '2025-03-26', 'E', 'A', 0, 'Fornecedores, boletos e tributos pela cooperativa');

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (75601, 756, 75601, 75601), (75602, 756, 75602, 75602), (75603, 756, 75603, 75603),
  (75604, 756, 75604, 75604), (75605, 756, 75605, 75605), (75606, 756, 75606, 75606),
  (75607, 756, 75607, 75607), (75608, 756, 75608, 75608), (75609, 756, 75609, 75609);

INSERT INTO zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, finalidade_doc, tipo_doc,
    tipo_conta) VALUES
  (75610, 756, 2, 'TRF-0326', '1', 6000.00, '43', '20', NULL, '1');
