-- Sample electronic payment batches of the sample company, paid through its
-- Banco do Brasil account:
--   batch 1: credits (to an account at the bank, a TED to another bank and a
--            transfer between the company's own accounts), boletos (bar code as
--            read, and one rebuilt from its due date), bills with a bar code
--            (energy, FGTS) and tax forms (DARF, GPS);
--   batch 2: items the validation refuses, for the inconsistency report.
-- The remittance directory is relative to the host's working folder; the host
-- points it at its own folder when it sets the database up.

UPDATE zorva_fis.empresa
   SET tipo_pessoa = 'J', inscricao_estadual = '582101234110', endereco = 'Rua das Palmeiras', numero = '120',
       bairro = 'Centro', cidade = 'Ribeirão Preto', cep = '14010-060', uf = 'SP'
 WHERE codigo_empresa = 1;

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb) VALUES
  (1,   'BANCO DO BRASIL S.A.',        'brasil',   'brasil',   'CNAB 240', '00000000'),
  (104, 'CAIXA ECONOMICA FEDERAL',     NULL,       NULL,       'CNAB 240', '00360305'),
  (237, 'BANCO BRADESCO S.A.',         'bradesco', 'bradesco', 'CNAB 500', '60746948'),
  (341, 'ITAU UNIBANCO S.A.',          'itau',     'itau',     'CNAB 240', '60701190');

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (1, 1, '3065', '1', 'Ribeirão Preto Centro'),
  (2, 1, '1584', '7', 'Campinas Cambuí');
ALTER SEQUENCE zorva_fin.sq_agencia RESTART WITH 3;

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, codigo_convenio_pagamento) VALUES
  (1, 1, 1, '45120', '9', 'Movimento Banco do Brasil', '000987654'),
  (2, 2, 1, '78001', 'X', 'Folha Banco do Brasil', '000987655');
ALTER SEQUENCE zorva_fin.sq_conta_corrente RESTART WITH 3;

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (1, 'var/remessa/', 'var/retorno/', 0),
  (2, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_rh.parametro_pagamento_inss (id_parametro_pagamento_inss, codigo, descricao) VALUES
  (1, 2100, 'Empresas em geral - CNPJ');

INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, endereco, numero, bairro,
                                  cidade, cep, uf, email, fone, codigo_banco, codigo_agencia, digito_agencia,
                                  conta_corrente_fornecedor, digito_conta_corrente, tipo_conta) VALUES
  (10, 'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 'Avenida Brasil', '1500', 'Jardim América',
   'São José do Rio Preto', '15085-340', 'SP', 'financeiro@paranaaco.com.br', '1732215500', 1, '0452', '3', '103347', '0', '1'),
  (11, 'João Antônio Ribeiro', 'F', '529.982.247-25', 'Rua Tiradentes', '45', 'Vila Nova', 'Uberlândia',
   '38400-120', 'MG', NULL, '34991234567', 341, '0445', NULL, '78901', '2', '1'),
  (12, 'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 'Rua Voluntários da Pátria', '88', 'Santana',
   'São Paulo', '02011-000', 'SP', NULL, NULL, 237, '3381', '0', '12345', '6', '1'),
  (13, 'Companhia Paulista de Força e Luz', 'J', '33.978.123/0001-50', 'Rodovia Campinas Mogi', 'km 2', 'Jardim Santana',
   'Campinas', '13088-900', 'SP', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (14, 'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', 'Esplanada dos Ministérios', 'Bloco P', 'Zona Cívico-Administrativa',
   'Brasília', '70048-900', 'DF', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (15, 'Instituto Nacional do Seguro Social', 'J', '29.456.178/0001-23', 'Setor de Autarquias Sul', 'Quadra 2', 'Asa Sul',
   'Brasília', '70070-946', 'DF', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (16, 'Caixa Econômica Federal - FGTS', 'J', '00.360.443/0001-93', 'Setor Bancário Sul', 'Quadra 4', 'Asa Sul',
   'Brasília', '70092-900', 'DF', NULL, NULL, 104, NULL, NULL, NULL, NULL, NULL),
  (17, 'Oficina Mecânica Irmãos Souza', 'J', '11.111.111/1111-11', 'Rua Goiás', '12', 'Centro',
   'Franca', '14400-000', 'SP', NULL, NULL, 1, '0452', '3', '55501', '2', '1');

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (1,  1, 'NF 4587/1',   NULL,         10, '2025-02-15', '2025-03-17', '2025-03-17', 1500.00, 0,     0, 0, NULL, 'N'),
  (2,  1, 'RPA 22',      NULL,         11, '2025-03-01', '2025-03-17', '2025-03-17', 7250.00, 0,     0, 0, NULL, 'M'),
  (3,  1, 'DUP 9931-A',  '00012345678', 12, '2025-02-20', '2025-03-17', '2025-03-17', 845.90,  15.00, 0, 0, NULL, 'N'),
  (4,  1, 'DUP 9944-B',  '00098765432', 12, '2025-02-27', '2025-03-20', '2025-03-20', 312.45,  0,     0, 0, NULL, 'N'),
  (5,  1, 'CONTA 03/25', NULL,         13, '2025-03-03', '2025-03-18', '2025-03-18', 289.37,  0,     0, 0, NULL, 'M'),
  (6,  1, 'FGTS 02/25',  NULL,         16, '2025-03-05', '2025-03-20', '2025-03-20', 3412.88, 0,     0, 0, NULL, 'M'),
  (7,  1, 'DARF 0561',   NULL,         14, '2025-03-05', '2025-03-20', '2025-03-20', 1843.20, 0,     0, 0, NULL, 'M'),
  (8,  1, 'GPS 02/25',   NULL,         15, '2025-03-05', '2025-03-20', '2025-03-20', 4435.00, 0,     0, 0, NULL, 'M'),
  (9,  1, 'NF 4601/1',   NULL,         10, '2025-02-20', '2025-03-17', '2025-03-17', 980.00,  0,     0, 0, '2025-03-10', 'N'),
  (10, 1, 'FOLHA 02/25', NULL,         11, '2025-03-01', '2025-03-17', '2025-03-17', 2100.00, 0,     0, 0, NULL, 'M'),
  (11, 1, 'DUP 120-1',   NULL,         12, '2025-02-25', '2025-03-17', '2025-03-17', 410.00,  0,     0, 0, NULL, 'N'),
  (12, 1, 'NF 330/1',    NULL,         17, '2025-02-25', '2025-03-17', '2025-03-17', 655.00,  0,     0, 0, NULL, 'N'),
  (13, 1, 'NF 331/1',    NULL,         17, '2025-02-25', '2025-03-17', '2025-03-17', 120.00,  0,     0, 0, NULL, 'N');
ALTER SEQUENCE zorva_fin.sq_titulo_pagar RESTART WITH 14;

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade, codigo_compensacao,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento,
    campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, codigo_banco, nosso_numero,
    codigo_barra_boleto, pagamento_fgts, id_fgts, numero_lacre_conect_social, digito_lacre_conect_social,
    tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, numero_referencia_tributo,
    exercicio, valor_outras_entidades, id_parametro_pagamento_inss) VALUES
  -- Credit to an account at Banco do Brasil.
  (1, 1, 1500.00, '01', 'Crédito Conta Corrente', '20', 1, NULL,
   NULL, NULL, NULL, 1, 452, '3', 103347, '0', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- TED to another bank.
  (2, 2, 7250.00, '03', 'DOC/TED', '20', 1, '018',
   'João Antônio Ribeiro', 'F', '529.982.247-25', 341, 445, NULL, 78901, '2', '1', 'REC',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- Boleto of another bank, bar code as read, paid less its rebate.
  (3, 3, 830.90, '31', 'Título de Outros Bancos', '98', 1, NULL,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', 'DUP',
   '3381090001234567800123450', 845.90, '1023', '2', 237, '00012345678',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- Boleto without the read value: rebuilt from its due date and amount.
  (4, 4, 312.45, '31', 'Título de Outros Bancos', '98', 1, NULL,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', 'DUP',
   '3381090009876543200123450', 0, NULL, NULL, 237, '00098765432',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- Energy bill with a bar code.
  (5, 5, 289.37, '11', 'Contas e Tributos com Código de Barras', '98', 1, NULL,
   'Companhia Paulista de Força e Luz', 'J', '33.978.123/0001-50', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL,
   '83670000002893700190000123456789012345678901', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- FGTS collection: bill with a bar code and its segment W.
  (6, 6, 3412.88, '11', 'Contas e Tributos com Código de Barras', '22', 1, NULL,
   'Caixa Econômica Federal - FGTS', 'J', '00.360.443/0001-93', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL,
   '85890000034128801790011222333000181202503001', 1, '0011222333000181', '123456789', '07',
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0115', NULL, '022025', 0, NULL),
  -- DARF.
  (7, 7, 1843.20, '16', 'DARF Normal', '22', 1, NULL,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0561', '', '28022025', 0, NULL),
  -- GPS.
  (8, 8, 4435.00, '17', 'GPS', '22', 1, NULL,
   'Instituto Nacional do Seguro Social', 'J', '29.456.178/0001-23', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '2100', NULL, '022025', 315.00, 1),
  -- Batch 2: a title already liquidated,
  (9, 9, 980.00, '01', 'Crédito Conta Corrente', '20', 1, NULL,
   NULL, NULL, NULL, 1, 452, '3', 103347, '0', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- a salary card outside a salary lote,
  (10, 10, 2100.00, '04', 'Cartão Salário', '20', 1, NULL,
   'João Antônio Ribeiro', 'F', '529.982.247-25', 1, 3065, '1', 99887, '4', '1', 'REC',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- a boleto without its free field,
  (11, 11, 410.00, '31', 'Título de Outros Bancos', '98', 1, NULL,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', 'DUP',
   NULL, 0, NULL, NULL, 237, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- a credit without its service, to a supplier whose CNPJ is not valid,
  (12, 12, 655.00, '01', 'Crédito Conta Corrente', NULL, 1, NULL,
   NULL, NULL, NULL, 1, 452, '3', 55501, '2', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  -- and a PIX transfer, which this bank's file does not carry.
  (13, 13, 120.00, '45', 'PIX Transferência', '20', 1, NULL,
   NULL, NULL, NULL, 1, 452, '3', 55501, '2', '01', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL);
ALTER SEQUENCE zorva_fin.sq_titulo_pagar_modalidade RESTART WITH 14;

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (1, 1, 1, 1, '2025-03-17', 'E', 'A', 0, 'Fornecedores, boletos e tributos da semana'),
  (2, 2, 1, 1, '2025-03-17', 'E', 'A', 0, 'Lote com pendências');
ALTER SEQUENCE zorva_fin.sq_pagamento_eletronico RESTART WITH 3;

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (101, 1, 1, 1), (102, 1, 2, 2), (103, 1, 3, 3), (104, 1, 4, 4),
  (105, 1, 5, 5), (106, 1, 6, 6), (107, 1, 7, 7), (108, 1, 8, 8),
  (201, 2, 9, 9), (202, 2, 10, 10), (203, 2, 11, 11), (204, 2, 12, 12), (205, 2, 13, 13);
ALTER SEQUENCE zorva_fin.sq_item_pagamento_eletronico RESTART WITH 206;

INSERT INTO zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, finalidade_doc, tipo_doc,
    tipo_conta) VALUES
  (501, 1, 2, 'TRF-0317', '1', 12000.00, '01', '20', NULL, '1'),
  (502, 2, 2, 'TRF-0318', '1', 500.00, NULL, '20', NULL, '1');
ALTER SEQUENCE zorva_fin.sq_item_pagamento_transf RESTART WITH 503;
