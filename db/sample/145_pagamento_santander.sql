-- Sample electronic payment batch of the sample company paid through its
-- Santander account (batch 33), one lote of every record kind the Santander
-- file carries: credits (a TED to another bank with a long remittance note and
-- one to a Santander account), an OCT, a boleto with a rebate and its drawer,
-- an energy bill by its bar code, a GPS paid late with its fine and interest,
-- a DARF and an IPVA with a rebate.

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb) VALUES
  (33, 'BANCO SANTANDER (BRASIL) S.A.', 'santander', 'santander', 'CNAB 240', '90400888')
  -- a bank another sample registered gains its remittance and return routines
  ON CONFLICT (codigo_banco) DO UPDATE SET remessa_pagamento_eletronico = EXCLUDED.remessa_pagamento_eletronico,
                                           retorno_pagamento_eletronico = EXCLUDED.retorno_pagamento_eletronico;

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (33, 33, '4417', '5', 'Ribeirão Preto Santander');

-- The agreement code joins the bank, the agency and the company's
-- identification left-filled with zeros to 12.
INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, identificacao_empresa, codigo_convenio_santander) VALUES
  (33, 33, 1, '13004567', '8', 'Movimento Santander', '8812345', '0334417000008812345');

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (33, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, endereco, numero, bairro,
                                  cidade, cep, uf, email, fone, codigo_banco, codigo_agencia, digito_agencia,
                                  conta_corrente_fornecedor, digito_conta_corrente, tipo_conta) VALUES
  (3311, 'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', 'Avenida Rangel Pestana', '300',
   'Sé', 'São Paulo', '01017-911', 'SP', NULL, '(11) 3243-3400', NULL, NULL, NULL, NULL, NULL, NULL)
  ON CONFLICT (codigo_fornecedor) DO NOTHING;

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, abatimento, multa, mora_diaria, data_baixa, origem, observacao_pagfor) VALUES
  (3301, 1, 'NF 8812/2',   NULL,          12,   '2025-02-20', '2025-03-14', '2025-03-14', 1250.00, 0,     0,    0,    NULL, 'N',
   'Pagamento da nota fiscal 8812 parcela 2 de 3 - impressos de março'),
  (3302, 1, 'RPA 41',      NULL,          11,   '2025-03-01', '2025-03-14', '2025-03-14', 3100.00, 0,     0,    0,    NULL, 'M', NULL),
  (3303, 1, 'NF 4721/1',   NULL,          10,   '2025-03-02', '2025-03-14', '2025-03-14', 2480.00, 0,     0,    0,    NULL, 'N', NULL),
  (3304, 1, 'DUP 1302-A',  '00012345678', 12,   '2025-02-20', '2025-03-14', '2025-03-14', 845.90,  15.00, 0,    0,    NULL, 'N', NULL),
  (3305, 1, 'CONTA 03/25', NULL,          13,   '2025-03-03', '2025-03-17', '2025-03-17', 289.37,  0,     0,    0,    NULL, 'M', NULL),
  (3306, 1, 'GPS 02/25',   NULL,          15,   '2025-03-05', '2025-03-10', '2025-03-10', 4435.00, 0,     8.00, 0.50, NULL, 'M', NULL),
  (3307, 1, 'DARF 0561',   NULL,          14,   '2025-03-05', '2025-03-20', '2025-03-20', 1843.20, 0,     0,    0,    NULL, 'M', NULL),
  (3308, 1, 'IPVA 2025',   NULL,          3311, '2025-01-10', '2025-03-20', '2025-03-20', 1287.45, 25.00, 0,    0,    NULL, 'M', NULL);

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, finalidade_doc, codigo_banco_modalidade,
    razao_social_favorecido, tipo_pessoa_favorecido, cnpj_cpf_favorecido,
    codigo_banco_fornecedor, codigo_agencia_fornecedor, digito_agencia_fornecedor, conta_corrente_fornecedor,
    digito_conta_fornecedor, tipo_conta, tipo_documento, codigo_compensacao, nosso_numero, codigo_barra_boleto,
    razao_social_pagador, tipo_pessoa_pagador, cnpj_cpf_pagador,
    razao_social_sacador, tipo_pessoa_sacador, cnpj_cpf_sacador,
    tipo_contribuinte, id_contribuinte, nome_contribuinte, codigo_receita_tributo, numero_referencia_tributo,
    exercicio, id_parametro_pagamento_inss, renavam, novo_renavam, unidade_federativa, codigo_municipio, placa,
    numero_parcela_notificacao) VALUES
  -- TED to an account at another bank.
  (3301, 3301, 1250.00, '03', 'DOC/TED', '20', 33,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, 3381, '0', 12345, '6', '01', 'NF', '018', NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Credit to an account at Santander, whose digit has one character.
  (3302, 3302, 3100.00, '01', 'Crédito Conta Corrente', '20', 33,
   'João Antônio Ribeiro', 'F', '529.982.247-25', 33, 4417, NULL, 1300777, '7', '01', 'REC', '000', NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- OCT.
  (3303, 3303, 2480.00, '35', 'OCT', '20', 33,
   'Distribuidora Paraná de Aço Ltda', 'J', '45.781.234/0001-51', 1, 452, '3', 103347, '0', '01', 'NF', NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Boleto of another bank, paid less its rebate, with its drawer.
  (3304, 3304, 830.90, '31', 'Título de Outros Bancos', '98', 33,
   'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL, NULL, NULL, NULL, NULL, 'DUP', NULL,
   '00012345678', '23792102300000845903381090001234567800123450',
   'Comércio de Ferragens Exemplo Ltda', 'J', '11.222.333/0001-81',
   'Papelaria Central Distribuidora Ltda', 'J', '12.345.678/0001-95',
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Energy bill by its bar code.
  (3305, 3305, 289.37, '11', 'Contas e Tributos com Código de Barras', '98', 33,
   'Companhia Paulista de Força e Luz', 'J', '33.978.123/0001-50', NULL, NULL, NULL, NULL, NULL, NULL, 'OUT', NULL,
   NULL, '83670000002893700190000123456789012345678901',
   NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, 'Companhia Paulista de Força e Luz', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- GPS paid late: its fine and interest go with it.
  (3306, 3306, 4445.00, '17', 'GPS', '22', 33,
   'Instituto Nacional do Seguro Social', 'J', '29.456.178/0001-23', NULL, NULL, NULL, NULL, NULL, NULL, 'OUT', NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '2100', NULL, '022025', 1,
   NULL, NULL, NULL, NULL, NULL, NULL),
  -- DARF.
  (3307, 3307, 1843.20, '16', 'DARF Normal', '22', 33,
   'Secretaria da Receita Federal', 'J', '02.991.234/0001-73', NULL, NULL, NULL, NULL, NULL, NULL, 'OUT', NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', '0561', '10203040506070809', '28022025', NULL,
   NULL, NULL, NULL, NULL, NULL, NULL),
  -- IPVA of the company's van, less its rebate, in a single payment.
  (3308, 3308, 1262.45, '25', 'IPVA', '22', 33,
   'Secretaria da Fazenda do Estado de São Paulo', 'J', '46.377.222/0001-29', NULL, NULL, NULL, NULL, NULL, NULL, 'OUT',
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   '01', '11.222.333/0001-81', 'Comércio de Ferragens Exemplo Ltda', NULL, NULL, '2025', NULL,
   '00123456789', '00123456789', 'SP', '7107', 'FEX1A23', '5');

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (33, 4, 1, 33, '2025-03-14', 'E', 'A', 0, 'Santander: créditos, OCT, boleto, conta e tributos');

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (3301, 33, 3301, 3301), (3302, 33, 3302, 3302), (3303, 33, 3303, 3303), (3304, 33, 3304, 3304),
  (3305, 33, 3305, 3305), (3306, 33, 3306, 3306), (3307, 33, 3307, 3307), (3308, 33, 3308, 3308);
