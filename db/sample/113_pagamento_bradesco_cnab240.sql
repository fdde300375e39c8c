-- Sample electronic payment batch of the sample company paid through its
-- second Bradesco account, sent in Bradesco's CNAB 240 file (batch 2370; the
-- other Bradesco account sends PAG-FOR): credits to a Bradesco account, by
-- cheque order, DOC and the three TEDs (A and B); PIX transfers by a key of
-- each kind (telephone, e-mail, CPF, CNPJ, and a random key stored in upper
-- case before the central bank's lower case was kept) and a PIX payment by QR
-- code (A, B, J and J-52); a boleto of another bank with a rebate, bar code as
-- read, and one of Bradesco rebuilt from its due date (J and J-52); an energy
-- bill (O) and an FGTS bill with its segment W; DARF, GPS, DARF Simples, DARJ
-- and GARE-SP (N). Keys start at 2370 so that other samples keep theirs.

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb) VALUES
  (237, 'BANCO BRADESCO S.A.', 'bradesco', 'bradesco', 'CNAB 500', '60746948')
ON CONFLICT (codigo_banco) DO NOTHING;

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (2370, 237, '2856', '7', 'Ribeirão Preto Bradesco Empresas');

-- The account's batches go in the CNAB 240 file, whatever the bank's layout.
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, codigo_convenio_pagamento, leiaute_pagfor,
                                      remessa_pagamento_eletronico) VALUES
  (2370, 2370, 1, '0098765', '4', 'Pagamentos Bradesco CNAB 240', '123456789012', 'CNAB 240', 'bradescocnab240');

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (2370, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (237001, 1, 'NF 9001/1',    NULL,          12, '2025-03-01', '2025-03-27', '2025-03-27', 1200.00, 0,     0, 0, NULL, 'N'),
  (237002, 1, 'RPA 51',       NULL,          11, '2025-03-01', '2025-03-27', '2025-03-27', 350.00,  0,     0, 0, NULL, 'M'),
  (237003, 1, 'RPA 52',       NULL,          11, '2025-03-02', '2025-03-27', '2025-03-27', 980.00,  0,     0, 0, NULL, 'M'),
  (237004, 1, 'NF 9004/1',    NULL,          10, '2025-03-03', '2025-03-27', '2025-03-27', 6400.00, 0,     0, 0, NULL, 'N'),
  (237005, 1, 'NF 9005/1',    NULL,          10, '2025-03-03', '2025-03-27', '2025-03-27', 2150.75, 0,     0, 0, NULL, 'N'),
  (237006, 1, 'NF 9006/1',    NULL,          10, '2025-03-04', '2025-03-27', '2025-03-27', 530.00,  0,     0, 0, NULL, 'N'),
  (237007, 1, 'RPA 53',       NULL,          11, '2025-03-05', '2025-03-27', '2025-03-27', 720.00,  0,     0, 0, NULL, 'M'),
  (237008, 1, 'NF 9008/1',    NULL,          10, '2025-03-05', '2025-03-27', '2025-03-27', 1875.40, 0,     0, 0, NULL, 'N'),
  (237009, 1, 'RPA 54',       NULL,          11, '2025-03-06', '2025-03-27', '2025-03-27', 410.00,  0,     0, 0, NULL, 'M'),
  (237010, 1, 'NF 9010/1',    NULL,          12, '2025-03-06', '2025-03-27', '2025-03-27', 2999.99, 0,     0, 0, NULL, 'N'),
  (237011, 1, 'NF 9011/1',    NULL,          10, '2025-03-07', '2025-03-27', '2025-03-27', 95.50,   0,     0, 0, NULL, 'N'),
  (237012, 1, 'NF 9012/1',    NULL,          12, '2025-03-07', '2025-03-27', '2025-03-27', 268.30,  0,     0, 0, NULL, 'N'),
  (237013, 1, 'DUP 4410-A',   '00012345678', 12, '2025-03-01', '2025-03-31', '2025-03-31', 845.90,  15.00, 0, 0, NULL, 'N'),
  (237014, 1, 'DUP 4411-B',   '09876543200', 12, '2025-03-02', '2025-04-02', '2025-04-02', 612.40,  0,     0, 0, NULL, 'N'),
  (237015, 1, 'CONTA 03/25',  NULL,          13, '2025-03-05', '2025-03-27', '2025-03-27', 301.12,  0,     0, 0, NULL, 'M'),
  (237016, 1, 'FGTS 02/25',   NULL,          16, '2025-03-06', '2025-03-27', '2025-03-27', 3520.41, 0,     0, 0, NULL, 'M'),
  (237017, 1, 'DARF 0561',    NULL,          14, '2025-03-06', '2025-03-27', '2025-03-27', 1910.75, 0,     0, 0, NULL, 'M'),
  (237018, 1, 'GPS 02/25',    NULL,          15, '2025-03-06', '2025-03-27', '2025-03-27', 4518.00, 0,     0, 0, NULL, 'M'),
  (237019, 1, 'DAS 02/25',    NULL,          14, '2025-03-06', '2025-03-27', '2025-03-27', 450.00,  0,     0, 0, NULL, 'M'),
  (237020, 1, '2025/0004567', NULL,          14, '2025-03-06', '2025-03-27', '2025-03-27', 812.33,  0,     0, 0, NULL, 'M'),
  (237021, 1, 'GARE 02/25',   NULL,          14, '2025-03-06', '2025-03-27', '2025-03-27', 2735.60, 0,     0, 0, NULL, 'M');

-- Credits to accounts: at Bradesco (clearing "000"), a cheque order, a DOC
-- without the agency digit ("700"), and the TEDs ("018") to a savings and to
-- current accounts.
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento) VALUES
  (237001, 237001, 1200.00, '01', 'Crédito em Conta Corrente', '20', 237,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, 3381, '0', 12345, '6', '1', 'NF'),
  (237002, 237002, 350.00, '02', 'Cheque Pagamento / Administrativo', '20', 237,
   'João Antônio Ribeiro', 'F', '529.982.247-25', 237, 3381, '0', NULL, NULL, '1', 'REC'),
  (237003, 237003, 980.00, '41', 'TED - Outra Titularidade', '20', 237,
   'João Antônio Ribeiro', 'F', '529.982.247-25', 341, 445, NULL, 78901, '2', '1', 'REC'),
  (237004, 237004, 6400.00, '41', 'TED - Outra Titularidade', '20', 237,
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 1, 452, '3', 103347, '0', '02', 'NF'),
  (237005, 237005, 2150.75, '43', 'TED - Mesma Titularidade', '20', 237,
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 1, 452, '3', 103347, '0', '1', 'NF'),
  (237006, 237006, 530.00, '44', 'TED para Transferência de Conta Investimento', '20', 237,
   'Oficina Mecânica Irmãos Souza', 'J', '07.526.557/0001-00', 104, 1584, '7', 55501, '2', '1', 'NF');

-- PIX transfers by key, each key as the payment-method editor stored it, and
-- a PIX payment by QR code whose text and key fit their fields.
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, tipo_conta, tipo_documento, tipo_chave, chave_pix, pix_qrcode) VALUES
  (237007, 237007, 720.00, '45', 'PIX Transferência', '20', 237,
   'João Antônio Ribeiro', 'F', '529.982.247-25', 341, '1', 'REC', '01', '+5534991234567', NULL),
  (237008, 237008, 1875.40, '45', 'PIX Transferência', '20', 237,
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 1, '1', 'NF', '02', 'financeiro@paranaaco.com.br', NULL),
  (237009, 237009, 410.00, '45', 'PIX Transferência', '20', 237,
   'João Antônio Ribeiro', 'F', '529.982.247-25', 341, '1', 'REC', '03', '52998224725', NULL),
  (237010, 237010, 2999.99, '45', 'PIX Transferência', '20', 237,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, '1', 'NF', '03', '60812345000171', NULL),
  (237011, 237011, 95.50, '45', 'PIX Transferência', '20', 237,
   'Oficina Mecânica Irmãos Souza', 'J', '07.526.557/0001-00', 104, '2', 'NF', '04',
   '7D9F0335-8DCC-4054-9BF9-0D3A8B1C2E4F', NULL),
  (237012, 237012, 268.30, '47', 'PIX QR Code', '20', 237,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, '1', 'NF', '02', 'vendas@graficarapida.com.br',
   'pix.graficarapida.com.br/7f3a9');

-- Boletos: of another bank with a rebate, its bar code as read; of Bradesco
-- without the read value, rebuilt from its due date and amount.
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_banco_fornecedor, tipo_conta,
    tipo_documento, campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, codigo_indice, carteira,
    codigo_banco, nosso_numero, razao_social_pagador, tipo_pessoa_pagador, cnpj_cpf_pagador) VALUES
  (237013, 237013, 830.90, '31', 'Títulos de Outros Bancos', '98', 237,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 341, '1', 'DUP',
   '1090000001234567890123456', 845.90, '1037', '7', 1, '09', 341, '00012345678',
   'Comércio de Ferragens Exemplo Ltda', 'J', '11.222.333/0001-81'),
  (237014, 237014, 612.40, '30', 'Títulos do Próprio Banco', '98', 237,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, '1', 'DUP',
   '3381090009876543200123450', 0, NULL, NULL, 1, '09', 237, '09876543200',
   'Comércio de Ferragens Exemplo Ltda', 'J', '11.222.333/0001-81');

-- Bills with a bar code: energy (O alone) and FGTS (O and W).
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido, tipo_conta, tipo_documento, codigo_indice,
    codigo_barra_boleto, data_vencimento_boleto, data_pagamento_boleto, pagamento_fgts, numero_lacre_conect_social,
    digito_lacre_conect_social, id_fgts, tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo)
VALUES
  (237015, 237015, 301.12, '11', 'Contas e Tributos com Código de Barras', '98', 237,
   'Companhia Paulista de Força e Luz', 'J', '33.978.123/0001-50', '1', 'OUT', 1,
   '83660000003011200190000123456789012345678903', '2025-03-27', '2025-03-27', 0, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL),
  (237016, 237016, 3520.41, '11', 'Contas e Tributos com Código de Barras', '22', 237,
   'Caixa Econômica Federal - FGTS', 'J', '00.360.443/0001-93', '1', 'OUT', 1,
   '85800000035204101790011222333000181202503003', '2025-03-27', '2025-03-27', 1, '987654321', '04',
   'FGTS0225-0001234', '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0115');

-- Taxes without bar code: DARF, GPS, DARF Simples, DARJ and GARE-SP.
INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido, tipo_conta, tipo_documento,
    tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, numero_referencia_tributo,
    exercicio, valor_outras_entidades, valor_receita_bruta_acumulada, inscricao_estadual, codigo_divida_ativa,
    numero_parcela_notificacao, id_parametro_pagamento_inss) VALUES
  (237017, 237017, 1910.75, '16', 'DARF Normal', '22', 237,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', '1', 'OUT',
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0561', '0100000012345', '28022025', 0, 0,
   NULL, NULL, NULL, NULL),
  (237018, 237018, 4518.00, '17', 'GPS', '22', 237,
   'Instituto Nacional do Seguro Social', 'J', '29.456.178/0001-23', '1', 'OUT',
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '2100', NULL, '022025', 322.00, 0,
   NULL, NULL, NULL, 1),
  (237019, 237019, 450.00, '18', 'DARF Simples', '22', 237,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', '1', 'OUT',
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '6106', NULL, '28022025', 0, 10000.00,
   NULL, NULL, NULL, NULL),
  (237020, 237020, 812.33, '21', 'DARJ', '22', 237,
   'Secretaria de Fazenda do Rio de Janeiro', 'J', '02.991.234/0001-73', '1', 'OUT',
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0239', NULL, '2025', 0, 0,
   '87.654.32-1', NULL, NULL, NULL),
  (237021, 237021, 2735.60, '22', 'GARE-SP ICMS', '22', 237,
   'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', '1', 'OUT',
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '046-2', NULL, '2025', 0, 0,
   '582.101.234.110', '1.234.567.890', '000/2025-07', NULL);

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (2370, 7, 1, 2370, '2025-03-27', 'E', 'A', 1, 'Bradesco CNAB 240: créditos, PIX, boletos, contas e tributos');

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade)
SELECT id, 2370, id, id FROM generate_series(237001, 237021) AS id;
