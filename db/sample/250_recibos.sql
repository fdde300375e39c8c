-- Payment receipts: the list's "Recibo" button on, layout B; the paying
-- company's address; settlement types; two suppliers with paid titles, one
-- of them with settled and open titles (two receipts). The reversal sample
-- (title 134, "EST-1") prints 60,00.
UPDATE zorva.config_zorva SET recibo_titulo_pagar = 1, imprime_recibo_pagar = 'LAYOUT_B';
-- Only what the company row lacks: its address is the one the bank files carry.
UPDATE zorva_fis.empresa SET endereco = COALESCE(endereco, 'Rua das Indústrias'), numero = COALESCE(numero, '1200'),
       cidade = COALESCE(cidade, 'Ribeirão Preto'), cep = COALESCE(cep, '14090-000'), uf = COALESCE(uf, 'SP'),
       cgc = COALESCE(cgc, '11222333000181'), tipo_pessoa = COALESCE(tipo_pessoa, 'J'),
       inscricao_estadual = COALESCE(inscricao_estadual, '582123456119'), fax = COALESCE(fax, '(16) 3625-4100')
 WHERE codigo_empresa = 1;

INSERT INTO zorva_fin.tipo_baixa (codigo_tipo_baixa, descricao, pagar, tipo) VALUES
  (1, 'PAGAMENTO', 1, 'B'),
  (2, 'COMPENSACAO', 1, 'C'),
  (29, 'DEBITO EM CONTA', 1, 'D'),
  (90, 'ESTORNO', 0, 'E')
ON CONFLICT (codigo_tipo_baixa) DO NOTHING;
UPDATE zorva_fin.estorno_pagamento_titulo SET codigo_tipo_baixa = 90 WHERE codigo_tipo_baixa IS NULL;
UPDATE zorva_fin.pagamento_titulo SET codigo_tipo_baixa = 1 WHERE codigo_tipo_baixa IS NULL;

INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa, cgc, endereco, numero, cidade, uf, fone,
                                  codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente) VALUES
  (2501, 'Metalúrgica Horizonte Ltda', 'J', '04252011000110', 'Avenida do Aço', '455', 'Sertãozinho', 'SP', '(16) 3945-2200',
   1, '3065', '1', '88123', '4'),
  (2502, 'Maria Aparecida Souza', 'F', '52998224725', 'Rua Goiás', '87', 'Ribeirão Preto', 'SP', '(16) 99121-3344',
   341, '0445', NULL, '55670', '1')
ON CONFLICT (codigo_fornecedor) DO NOTHING;

-- REC-101 paid at once; REC-102 in two payments, settled by the second;
-- REC-103 open with a partial payment; REC-201 of the second supplier.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,
    data_emissao, data_vencimento_original, data_vencimento, data_baixa, valor, valor_pago, modalidade_pagamento, observacao) VALUES
  (2501, 1, 1, 2501, 'REC-101', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 30, CURRENT_DATE - 3,
   CURRENT_DATE - 3, CURRENT_DATE - 3, 300.00, 300.00, '00', NULL),
  (2502, 1, 1, 2501, 'REC-102', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 30, CURRENT_DATE - 3,
   CURRENT_DATE - 3, CURRENT_DATE - 3, 200.00, 200.00, '00', 'Pago em duas parcelas'),
  (2503, 1, 1, 2501, 'REC-103', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 20, CURRENT_DATE + 10,
   CURRENT_DATE + 10, NULL, 500.00, 150.00, '00', NULL),
  (2504, 1, 1, 2502, 'REC-201', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 15, CURRENT_DATE - 3,
   CURRENT_DATE - 3, CURRENT_DATE - 3, 450.00, 450.00, '00', NULL)
ON CONFLICT (sequencial_titulo_pagar) DO NOTHING;
INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_especie_movimento,
    documento, data, valor, situacao) VALUES
  (25001, 1, 'TED', '250001', CURRENT_DATE - 10, 120.00, 'C'),
  (25002, 1, 'TED', '250002', CURRENT_DATE - 3, 530.00, 'C'),
  (25003, 1, 'CHE', '000731', CURRENT_DATE - 3, 450.00, 'C')
ON CONFLICT (sequencial_movimento_bancario) DO NOTHING;
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data,
    valor_bruto, valor_liquido, moeda_pagamento, codigo_tipo_baixa, observacao) VALUES
  (25001, 2502, 25001, CURRENT_DATE - 10, 120.00, 120.00, 1, 1, 'Primeira parcela'),
  (25002, 2501, 25002, CURRENT_DATE - 3, 300.00, 300.00, 1, 1, NULL),
  (25003, 2502, 25002, CURRENT_DATE - 3, 80.00, 80.00, 1, 1, 'Parcela final'),
  (25004, 2503, 25002, CURRENT_DATE - 3, 150.00, 150.00, 1, 1, 'Adiantamento'),
  (25005, 2504, 25003, CURRENT_DATE - 3, 450.00, 450.00, 1, 2, NULL)
ON CONFLICT (id_pagamento_titulo) DO NOTHING;
