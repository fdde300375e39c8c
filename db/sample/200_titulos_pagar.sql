-- Payable titles of the sample: companies and species the user may use and
-- may not, suppliers in each state, titles of every state and origin around
-- today (approvals, payments, an item awaiting the bank, two exchange
-- contracts on one title), the user's employee row, and the reversal "EST-1"
-- (value 100,00; a payment of 100,00 reversed, one of 60,00 kept).
UPDATE zorva.config_zorva SET moeda_nacional = 1, moeda_estrangeira1 = 2;
INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj) VALUES
  (2, 'Ferragens Exemplo Filial Campinas', 'Filial Campinas', '11222333000262'),
  (3, 'Agropecuária Outra Empresa S.A.', 'Outra Empresa', '44555666000177');
INSERT INTO zorva.empresa_permitida_usuario (usuario, codigo_empresa)
  SELECT upper(u), e FROM (VALUES ('postgres'), (session_user::text)) x(u), (VALUES (1), (2)) y(e)
  ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.indice (codigo_indice, descricao, cifra, mascara) VALUES
  (1, 'Real', 'R$', '#,##0.00'), (2, 'Dólar Americano', 'US$', '#,##0.00');
INSERT INTO zorva_fin.cotacao_indice (codigo_indice, data, valor) VALUES
  (2, CURRENT_DATE - 30, 5.1000), (2, CURRENT_DATE, 5.4321);
INSERT INTO zorva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
  (1, 'DUP', 'Duplicata'), (2, 'TIT', 'Título'), (3, 'NF', 'Nota Fiscal'), (4, 'RPA', 'Recibo de Autônomo');
INSERT INTO zorva_fin.especie_titulo_usuario (id_especie_titulo, usuario)
  SELECT s, upper(u) FROM (VALUES (1), (2), (4)) x(s), (VALUES ('postgres'), (session_user::text)) y(u)
  ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar, dias_vencimento_futuro_pagar, altera_titulo_pagar) VALUES
  (1, 1, 0, 0), (2, 1, 0, 1);
INSERT INTO zorva_fis.parametro_contabil (nome, valor_n) VALUES ('p$dias_emissao_titulo_avulso', 5);
INSERT INTO zorva_rh.funcionario (id_funcionario, nome, username, visualizar_titulo_pagar)
  SELECT 1, 'Operador do Financeiro', upper(session_user::text), 1;
INSERT INTO zorva_ven.entidade (id_entidade, nome, ativa) VALUES
  (501, 'Metalúrgica Boa Vista Ltda', 1), (502, 'Transportes Rio Claro Ltda', 1), (503, 'Serralheria Antiga ME', 0);
INSERT INTO zorva_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, tipo_pessoa, cgc, situacao, id_entidade,
                                  codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente) VALUES
  (501, 'Metalúrgica Boa Vista Ltda', 'Boa Vista', 'J', '12.345.678/0001-95', 'A', 501, 1, '1234', '5', '98765', '0'),
  (502, 'Transportes Rio Claro Ltda', 'Rio Claro', 'J', '23.456.789/0001-95', 'A', 502, 341, '0445', NULL, '11223', '4'),
  (503, 'Serralheria Antiga ME', 'Antiga', 'J', '34.567.890/0001-17', 'A', 503, NULL, NULL, NULL, NULL, NULL),
  (504, 'Fornecedor Inativo Ltda', 'Inativo', 'J', '45.678.901/0001-28', 'I', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa) VALUES
  (801, 'Cliente Devolução Ltda', '56.789.012/0001-39', 'J');
INSERT INTO zorva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
                                               tipo_pessoa, cnpj_cpf, codigo_banco, codigo_agencia, digito_agencia, conta_corrente, digito_conta) VALUES
  (71, 501, 502, 'J', '23456789000195', 341, '0445', '1', '11223', '4');
INSERT INTO zorva_fin.tipo_contrato (id_tipo_contrato, tipo) VALUES (1, 'FO'), (2, 'XX');
INSERT INTO zorva_fin.contrato (id_contrato, id_tipo_contrato, codigo_fornecedor) VALUES (61, 1, 501), (62, 1, NULL), (63, 2, 501);
INSERT INTO zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento, campo_modificacao, tipo_modificacao, atualiza_titulo) VALUES
  (1, 'Abatimento concedido', 'N', 'A', 'A', 1), (2, 'Observação', 'T', NULL, NULL, 0);

-- Titles around today: open not due, open overdue, settled, in every origin.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,
    data_emissao, data_vencimento_original, data_vencimento, data_baixa, valor, valor_pago, situacao_aprovacao,
    multa, mora_diaria, id_contrato, codigo_cliente, modalidade_pagamento)
SELECT 100 + n, CASE WHEN n % 7 = 0 THEN 2 ELSE 1 END, 1, 501 + (n % 3),
       'NF ' || (4000 + n) || '/1', '.', CASE WHEN n % 5 = 0 THEN 2 ELSE 1 END,
       (ARRAY['D','M','T','A','P','O','L','D'])[1 + n % 8], upper(session_user::text), 1,
       CURRENT_DATE - 40 + n, CURRENT_DATE - 15 + n, CURRENT_DATE - 15 + n,
       CASE WHEN n % 4 = 0 THEN CURRENT_DATE - 20 + n END,
       (100 * n + 0.5)::numeric(15,2), CASE WHEN n % 4 = 0 THEN (100 * n + 0.5)::numeric(15,2) ELSE 0 END,
       (ARRAY['N','V','A','R','N'])[1 + n % 5], CASE WHEN n % 6 = 1 THEN 10 ELSE 0 END, CASE WHEN n % 6 = 1 THEN 0.5 ELSE 0 END,
       CASE WHEN n % 8 = 2 THEN 61 END, CASE WHEN n = 9 THEN 801 END, '00'
  FROM generate_series(1, 28) n;
-- One in dollars with two exchange contracts, one of another company, one of a
-- species the user may not use.
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,
    data_emissao, data_vencimento_original, data_vencimento, valor, id_contrato_cambio, modalidade_pagamento) VALUES
  (131, 1, 1, 501, 'INV 2026-77', '.', 1, 'T', upper(session_user::text), 2, CURRENT_DATE - 5, CURRENT_DATE + 25, CURRENT_DATE + 25, 1000.00, 92, '00'),
  (132, 3, 3, 502, 'NF 9000/1', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 5, CURRENT_DATE + 5, CURRENT_DATE + 5, 500.00, NULL, '00'),
  (133, 1, 1, 502, 'NF 9001/1', '.', 3, 'D', upper(session_user::text), 1, CURRENT_DATE - 5, CURRENT_DATE + 5, CURRENT_DATE + 5, 700.00, NULL, '00'),
  (134, 1, 1, 501, 'EST-1', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 20, CURRENT_DATE - 10, CURRENT_DATE - 10, 100.00, NULL, '00');
INSERT INTO zorva_fin.contrato_cambio (id_contrato_cambio, sequencial_titulo_pagar, valor_cambio) VALUES
  (91, 131, 5.0000), (92, 131, 5.2500);
INSERT INTO zorva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data)
  SELECT sequencial_titulo_pagar, situacao_aprovacao, 'APROVADOR', CURRENT_DATE - 1
    FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 101 AND 128 AND situacao_aprovacao IN ('A', 'V', 'R');
UPDATE zorva_fin.titulo_pagar SET codigo_favorecido = 502, id_conta_corrente_entidade = 71 WHERE sequencial_titulo_pagar = 103;

-- Payments: the settled titles paid in full; an item awaiting the bank.
INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_especie_movimento, documento, data, valor, situacao)
  SELECT 9000 + sequencial_titulo_pagar, NULL, 'TED', 'DOC' || sequencial_titulo_pagar, data_baixa, valor, 'C'
    FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 101 AND 128 AND data_baixa IS NOT NULL;
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data, valor_bruto, valor_liquido, moeda_pagamento)
  SELECT sequencial_titulo_pagar, sequencial_titulo_pagar, 9000 + sequencial_titulo_pagar, data_baixa, valor, valor, 1
    FROM zorva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 101 AND 128 AND data_baixa IS NOT NULL;
INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, sequencial_conta_corrente, data_pagamento)
  SELECT 901, 901, 1, min(sequencial_conta_corrente), CURRENT_DATE FROM zorva_fin.conta_corrente HAVING count(*) > 0;
INSERT INTO zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento, sequencial_titulo_pagar, retorno)
  SELECT 9901, 901, 118, NULL FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = 901;

-- The reversal: 100,00 paid and reversed (the payment left PAGAMENTO_TITULO),
-- 60,00 paid and kept: paid 60,00, open 40,00.
INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, codigo_especie_movimento, documento, data, valor, situacao) VALUES
  (9501, 'TED', 'EST-PG1', CURRENT_DATE - 8, 100.00, NULL),
  (9502, 'EST', 'EST-ES1', CURRENT_DATE - 7, 100.00, NULL),
  (9503, 'TED', 'EST-PG2', CURRENT_DATE - 6, 60.00, NULL);
INSERT INTO zorva_fin.estorno_pagamento (id_estorno_pagamento, id_movimento_estornado, id_movimento_gerado, data) VALUES
  (1, 9501, 9502, CURRENT_DATE - 7);
INSERT INTO zorva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_titulo_pagar, valor_bruto, valor_liquido, moeda_pagamento) VALUES
  (1, 134, 100.00, 100.00, 1);
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data, valor_bruto, valor_liquido, moeda_pagamento) VALUES
  (1134, 134, 9503, CURRENT_DATE - 6, 60.00, 60.00, 1);
ALTER SEQUENCE zorva_fin.sq_titulo_pagar RESTART WITH 200;
UPDATE zorva_fin.titulo_pagar SET valor_pago = 60.00 WHERE sequencial_titulo_pagar = 134;
-- The batch titles of the remittance sample, as the list shows them.
UPDATE zorva_fin.titulo_pagar SET sequencial_especie_titulo = 1, codigo_empresa_local = codigo_empresa
 WHERE sequencial_especie_titulo IS NULL;
