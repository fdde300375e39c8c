-- Sample electronic payment batch of the sample company paid through its Itaú
-- account (batch 341), one lote of every kind the Itaú file carries: credits
-- to another bank and to an Itaú account, a PIX transfer by an e-mail key kept
-- in lower case, a PIX payment by QR code, a boleto with a rebate and its
-- drawer, an energy bill by its typed line, and the tax forms GPS (with a fine
-- and interest), DARF, DARF Simples, GARE-SP, IPVA (with a rebate) and DPVAT.

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (341, 341, '0912', '3', 'Ribeirão Preto Itaú');

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, codigo_convenio_pagamento) VALUES
  (341, 341, 1, '27514', '6', 'Movimento Itaú', NULL);

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (341, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, endereco, numero, bairro,
                                  cidade, cep, uf, email, fone, codigo_banco, codigo_agencia, digito_agencia,
                                  conta_corrente_fornecedor, digito_conta_corrente, tipo_conta) VALUES
  (3411, 'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', 'Avenida Rangel Pestana', '300', 'Sé',
   'São Paulo', '01017-911', 'SP', NULL, '(11) 3243-3400', NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (34101, 1, 'NF 8812/1',   NULL,          12,   '2025-02-20', '2025-03-24', '2025-03-24', 1250.00, 0,     0,     0,    NULL, 'N'),
  (34102, 1, 'RPA 40',      NULL,          11,   '2025-03-01', '2025-03-24', '2025-03-24', 3100.00, 0,     0,     0,    NULL, 'M'),
  (34103, 1, 'NF 4720/1',   NULL,          10,   '2025-03-02', '2025-03-24', '2025-03-24', 2480.00, 0,     0,     0,    NULL, 'N'),
  (34104, 1, 'NF 8830/1',   NULL,          12,   '2025-03-03', '2025-03-24', '2025-03-24', 410.00,  0,     0,     0,    NULL, 'N'),
  (34105, 1, 'DUP 1301-A',  '00012345678', 12,   '2025-02-20', '2025-03-24', '2025-03-24', 845.90,  15.00, 0,     0,    NULL, 'N'),
  (34106, 1, 'CONTA 04/25', NULL,          13,   '2025-03-03', '2025-03-25', '2025-03-25', 289.37,  0,     0,     0,    NULL, 'M'),
  (34107, 1, 'GPS 02/25',   NULL,          15,   '2025-03-05', '2025-03-20', '2025-03-20', 4435.00, 0,     10.00, 0.50, NULL, 'M'),
  (34108, 1, 'DARF 0561',   NULL,          14,   '2025-03-05', '2025-03-25', '2025-03-25', 1843.20, 0,     0,     0,    NULL, 'M'),
  (34109, 1, 'DAS 02/25',   NULL,          14,   '2025-03-05', '2025-03-25', '2025-03-25', 1000.00, 0,     0,     0,    NULL, 'M'),
  (34110, 1, 'GARE 03/25',  NULL,          3411, '2025-03-05', '2025-03-25', '2025-03-25', 2735.60, 0,     0,     0,    NULL, 'M'),
  (34111, 1, 'IPVA 2025',   NULL,          3411, '2025-01-10', '2025-03-25', '2025-03-25', 1287.45, 25.00, 0,     0,    NULL, 'M'),
  (34112, 1, 'DPVAT 2025',  NULL,          3411, '2025-01-10', '2025-03-25', '2025-03-25', 105.65,  0,     0,     0,    NULL, 'M');

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento,
    campo_livre, valor_documento, fator_vencimento, digito_codigo_barra, codigo_banco, nosso_numero,
    razao_social_pagador, tipo_pessoa_pagador, cnpj_cpf_pagador,
    razao_social_sacador, tipo_pessoa_sacador, cnpj_cpf_sacador,
    tipo_chave, chave_pix, pix_qrcode, linha_digitavel_boleto,
    tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, numero_referencia_tributo,
    exercicio, id_parametro_pagamento_inss, valor_receita_bruta_acumulada, inscricao_estadual, codigo_divida_ativa,
    numero_parcela_notificacao, renavam, unidade_federativa, codigo_municipio, placa) VALUES
  -- Credit to an account at another bank.
  (34101, 34101, 1250.00, '41', 'TED Outra Titularidade', '20', 341,
   NULL, NULL, NULL, 237, 3381, '0', 12345, '6', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Credit to an account at Itaú.
  (34102, 34102, 3100.00, '01', 'Crédito Conta Corrente', '20', 341,
   NULL, NULL, NULL, 341, 445, NULL, 78901, '2', '1', 'REC',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- PIX transfer to an e-mail key, stored in the central bank's lower case.
  (34103, 34103, 2480.00, '45', 'PIX Transferência', '20', 341,
   NULL, NULL, NULL, 237, NULL, NULL, NULL, NULL, '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   '02', 'financeiro@paranaaco.com.br', NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- PIX payment by QR code.
  (34104, 34104, 410.00, '47', 'PIX QR Code', '20', 341,
   NULL, NULL, NULL, 237, 3381, '0', 12345, '6', '1', 'NF',
   NULL, 0, NULL, NULL, NULL, NULL,
   'Comércio de Ferragens Exemplo Ltda', 'J', '11.222.333/0001-81', NULL, NULL, NULL,
   '01', '+5511987654321',
   '00020126580014br.gov.bcb.pix0136123e4567-e89b-12d3-a456-4266141740005204', NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Boleto of another bank, paid less its rebate, with its drawer.
  (34105, 34105, 830.90, '31', 'Título de Outros Bancos', '98', 341,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, '1', 'DUP',
   '3381090001234567800123450', 845.90, '1023', '2', 237, '00012345678',
   'Comércio de Ferragens Exemplo Ltda', 'J', '11.222.333/0001-81',
   'Papelaria Central Distribuidora Ltda', 'J', '12.345.678/0001-95',
   NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Energy bill by its typed line.
  (34106, 34106, 289.37, '13', 'Pagamento de Concessionárias', '98', 341,
   'Companhia Paulista de Força e Luz', 'J', '33.978.123/0001-50', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, '836700000026893700190000012345678903123456789015',
   NULL, NULL, 'Companhia Paulista de Força e Luz', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- GPS paid late: its fine and interest go with it.
  (34107, 34107, 4447.00, '17', 'GPS', '22', 341,
   'Instituto Nacional do Seguro Social', 'J', '29.456.178/0001-23', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', NULL, NULL, '022025', 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- DARF.
  (34108, 34108, 1843.20, '16', 'DARF Normal', '22', 341,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   '2', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0561', '', '28022025', NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- DARF Simples: 1,000.00 on a gross revenue of 400,000.00 is 0.25%.
  (34109, 34109, 1000.00, '18', 'DARF Simples', '22', 341,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   '2', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '6106', NULL, '28022025', NULL, 400000.00, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- GARE-SP (ICMS).
  (34110, 34110, 2735.60, '22', 'GARE-SP ICMS', '22', 341,
   'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   '2', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0462', NULL, '202503', NULL, 0,
   '582.101.234.110', NULL, NULL, NULL, NULL, NULL, NULL),
  -- IPVA of the company's van, less its rebate.
  (34111, 34111, 1262.45, '25', 'IPVA', '22', 341,
   'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   '1', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', NULL, NULL, '2025', NULL, 0,
   NULL, NULL, '1', '00123456789', 'SP', '7107', 'FEX1A23'),
  -- DPVAT of the same van.
  (34112, 34112, 105.65, '27', 'DPVAT', '22', 341,
   'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', NULL, NULL, NULL, NULL, NULL, '1', 'OUT',
   NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL,
   '1', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', NULL, NULL, '2025', NULL, 0,
   NULL, NULL, '0', '00123456789', 'SP', '7107', 'FEX1A23');

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (341, 3, 1, 341, '2025-03-24', 'E', 'A', 0, 'Itaú: créditos, PIX, boleto, conta e tributos');

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (34101, 341, 34101, 34101), (34102, 341, 34102, 34102), (34103, 341, 34103, 34103), (34104, 341, 34104, 34104),
  (34105, 341, 34105, 34105), (34106, 341, 34106, 34106), (34107, 341, 34107, 34107), (34108, 341, 34108, 34108),
  (34109, 341, 34109, 34109), (34110, 341, 34110, 34110), (34111, 341, 34111, 34111), (34112, 341, 34112, 34112);
