-- Sample batch 422 of the sample company, paid through its Banco Safra
-- account, with every record kind of Safra's file: a TED to a payee named on
-- the payment part, a credit in account to the supplier itself, a cheque, a
-- boleto with expenses and a rebate, a boleto without its document value, and a
-- transfer to the company's own account.

INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, retorno_pagamento_eletronico,
                             leiaute_pagfor, codigo_ispb) VALUES
  (422, 'BANCO SAFRA S.A.', 'safra', 'safra', 'CNAB 400', '58160789');

INSERT INTO zorva_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, digito_agencia, nome) VALUES
  (422, 422, '0201', '5', 'Safra Paulista');
SELECT setval('zorva_fin.sq_agencia', (SELECT max(sequencial_agencia) FROM zorva_fin.agencia)::bigint);

INSERT INTO zorva_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta,
                                      digito_conta, nome, identificacao_empresa) VALUES
  (422, 422, 1, '0045871', '3', 'Movimento Banco Safra', '12345678');
SELECT setval('zorva_fin.sq_conta_corrente', (SELECT max(sequencial_conta_corrente) FROM zorva_fin.conta_corrente)::bigint);

INSERT INTO zorva_fin.parametro_pagamento_eletronico (sequencial_conta_corrente, diretorio_arquivo_remessa,
                                                      diretorio_arquivo_retorno, sequencial_paga_eletronico) VALUES
  (422, 'var/remessa/', 'var/retorno/', 0);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, numero_titulo_banco,
                                    codigo_fornecedor, data_emissao, data_vencimento, data_vencimento_original,
                                    valor, despesas, abatimento, multa, mora_diaria, data_baixa, origem) VALUES
  (4221, 1, 'RPA-22/3',     NULL,          11, '2025-03-01', '2025-03-17', '2025-03-17', 7250.00, 0,    0,    0, 0, NULL, 'M'),
  (4222, 1, 'NF 4590/1',    NULL,          10, '2025-02-20', '2025-03-17', '2025-03-17', 1500.00, 0,    0,    0, 0, NULL, 'N'),
  (4223, 1, 'NF 4611/2',    NULL,          12, '2025-02-25', '2025-03-18', '2025-03-18', 845.90,  0,    0,    0, 0, NULL, 'N'),
  (4224, 1, 'DUP 9950-A',   '00012345678', 12, '2025-02-27', '2025-03-20', '2025-03-20', 410.00,  3.00, 1.00, 0, 0, NULL, 'N'),
  (4225, 1, 'DUP 9951-B',   '00098765432', 12, '2025-02-28', '2025-03-21', '2025-03-21', 312.45,  0,    5.00, 0, 0, NULL, 'N');
SELECT setval('zorva_fin.sq_titulo_pagar', (SELECT max(sequencial_titulo_pagar) FROM zorva_fin.titulo_pagar)::bigint);

INSERT INTO zorva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    modalidade_pagamento, descricao_modalidade, codigo_banco_modalidade, razao_social_favorecido,
    tipo_pessoa_favorecido, cnpj_cpf_favorecido, codigo_banco_fornecedor, codigo_agencia_fornecedor,
    digito_agencia_fornecedor, conta_corrente_fornecedor, digito_conta_fornecedor, tipo_conta, tipo_documento,
    indicativo_forma_pagamento, valor_documento, codigo_banco, nosso_numero, codigo_barra_boleto) VALUES
  -- TED to a payee named on the payment part.
  (4221, 4221, 7250.00, 'TED', 'TED', 422, 'João Antônio Ribeiro', 'F', '529.982.247-25', 341, 445, '7', 78901, '2',
   '1', 'REC', '03', 0, NULL, NULL, NULL),
  -- TED to the supplier itself (no payee named), whose account is at another bank.
  (4222, 4222, 1500.00, 'TED', 'TED', 422, NULL, NULL, NULL, 1, 452, '3', 103347, '0',
   '1', 'NF', '01', 0, NULL, NULL, NULL),
  -- Cheque.
  (4223, 4223, 845.90, 'CHQ', 'Cheque', 422, 'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL,
   NULL, NULL, NULL, '1', 'DUP', '02', 0, NULL, NULL, NULL),
  -- Boleto paid with its expenses and less its rebate: 410.00 + 3.00 - 1.00.
  (4224, 4224, 412.00, 'COB', 'Cobrança', 422, 'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL,
   NULL, NULL, NULL, '1', 'DUP', '31', 410.00, 237, '0000000000000001234',
   '23797102800000410003381090001234567800123450'),
  -- Boleto without its document value: its rebate is not written.
  (4225, 4225, 307.45, 'COB', 'Cobrança', 422, 'Gráfica Rápida Impressos Ltda', 'J', '60.812.345/0001-71', 237, NULL,
   NULL, NULL, NULL, '1', 'DUP', '31', 0, 237, '00098765432',
   '23795102900000312453381090009876543200123450');
SELECT setval('zorva_fin.sq_titulo_pagar_modalidade',
              (SELECT max(id_titulo_pagar_modalidade) FROM zorva_fin.titulo_pagar_modalidade)::bigint);

INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa,
                                            sequencial_conta_corrente, data_pagamento, tipo, situacao, remessa_pix,
                                            observacao) VALUES
  (422, 42, 1, 422, '2025-03-17', 'E', 'A', 0, 'Fornecedores pelo Banco Safra');
SELECT setval('zorva_fin.sq_pagamento_eletronico', (SELECT max(sequencial_pagamento) FROM zorva_fin.pagamento_eletronico)::bigint);

INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,
                                                 sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES
  (4221, 422, 4221, 4221), (4222, 422, 4222, 4222), (4223, 422, 4223, 4223), (4224, 422, 4224, 4224),
  (4225, 422, 4225, 4225);
SELECT setval('zorva_fin.sq_item_pagamento_eletronico',
              (SELECT max(sequencial_item_pagamento) FROM zorva_fin.item_pagamento_eletronico)::bigint);

INSERT INTO zorva_fin.item_pagamento_transferencia (id_item_pagamento_transf, sequencial_pagamento,
    sequencial_conta_destino, documento, complemento, valor, modalidade_pagamento, finalidade_doc, tipo_doc,
    tipo_conta) VALUES
  (4229, 422, 2, 'TRF-0317', '2', 5000.00, 'TED', '20', NULL, '1');
SELECT setval('zorva_fin.sq_item_pagamento_transf',
              (SELECT max(id_item_pagamento_transf) FROM zorva_fin.item_pagamento_transferencia)::bigint);
