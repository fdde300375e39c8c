-- Sample cheques of the sample company at Banco do Brasil, not yet printed
-- (number "-"): one paying titles of two suppliers, one paying 15 titles, one
-- paying 29, one paying a commitment and one paying nothing registered;
-- the second account has cheques 99 and 100 printed (the next is 101).
UPDATE zorva_fin.parametros SET imprimir_valor_extenso = 0 WHERE codigo_empresa = 1;
UPDATE zorva.config_zorva SET obrigatorio_banco_pagar = 0;
INSERT INTO zorva_ger.empenho (codigo_empenho, descricao) VALUES
  (1, 'MANUTENCAO PREDIAL - CONTRATO 12/2026')
  ON CONFLICT (codigo_empenho) DO UPDATE SET descricao = EXCLUDED.descricao;
INSERT INTO zorva_fis.conta_contabil (id_conta_contabil, codigo_conta_contabil, descricao) VALUES
  (2101, '2.1.01', 'FORNECEDORES NACIONAIS'), (4105, '4.1.05', 'JUROS PAGOS'), (3102, '3.1.02', 'DESCONTOS OBTIDOS')
  ON CONFLICT DO NOTHING;
UPDATE zorva_mat.fornecedor SET codigo_conta_contabil = 2101, endereco = 'Rua da Indústria', numero = '700',
       cidade = 'Sertãozinho', uf = 'SP' WHERE codigo_fornecedor IN (501, 502);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, codigo_indice, codigo_banco,
    data_emissao, data_vencimento_original, data_vencimento, data_baixa, valor, valor_pago)
SELECT 9100 + n, 1, 1, CASE WHEN n = 2 OR n > 17 THEN 502 ELSE 501 END,
       'NF ' || (7000 + n), CASE WHEN n % 3 = 0 THEN '.' ELSE 'BB' || (55000 + n) END, 1, 'D', 1, 1,
       CURRENT_DATE - 30, CURRENT_DATE, CURRENT_DATE, CURRENT_DATE, (150 + n * 10)::numeric(15,2), (150 + n * 10)::numeric(15,2)
  FROM generate_series(1, 46) n;

INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, codigo_especie_movimento,
    documento, nominal, data, valor, codigo_empresa, imprime_recibo, codigo_empenho) VALUES
  (9601, 1, 'CHE', '-', 'METALURGICA BOA VISTA LTDA', CURRENT_DATE, 0, 1, 1, NULL),
  (9602, 1, 'CHE', '-', 'METALURGICA BOA VISTA LTDA', CURRENT_DATE, 0, 1, 1, NULL),
  (9603, 1, 'CHE', '-', 'TRANSPORTES RIO CLARO LTDA', CURRENT_DATE, 0, 1, 0, NULL),
  (9604, 1, 'CHE', '-', 'CONDOMINIO EDIFICIO CENTRAL', CURRENT_DATE, 1875.40, 1, 1, 1),
  (9605, 1, 'CHE', '-', 'JOSE CARLOS PEREIRA', CURRENT_DATE, 320.00, 1, 0, NULL),
  (9611, 2, 'CHE', '99', 'FOLHA DE PAGAMENTO', CURRENT_DATE - 10, 12000.00, 1, 0, NULL),
  (9612, 2, 'CHE', '100', 'FOLHA DE PAGAMENTO', CURRENT_DATE - 5, 12500.00, 1, 0, NULL);
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data,
    valor_bruto, valor_liquido, moeda_pagamento, acrescimo1, desconto1, conta_acrescimo1, conta_desconto1)
SELECT 9100 + n, 9100 + n, CASE WHEN n <= 2 THEN 9601 WHEN n <= 17 THEN 9602 ELSE 9603 END, CURRENT_DATE,
       (150 + n * 10)::numeric(15,2), (150 + n * 10 + CASE WHEN n = 1 THEN 5 ELSE 0 END - CASE WHEN n = 2 THEN 3 ELSE 0 END)::numeric(15,2),
       1, CASE WHEN n = 1 THEN 5 ELSE 0 END, CASE WHEN n = 2 THEN 3 ELSE 0 END,
       CASE WHEN n = 1 THEN 4105 END, CASE WHEN n = 2 THEN 3102 END
  FROM generate_series(1, 46) n;
-- A cheque's value is what its payments pay.
UPDATE zorva_fin.movimento_bancario m
   SET valor = (SELECT sum(p.valor_liquido) FROM zorva_fin.pagamento_titulo p
                 WHERE p.sequencial_movimento_bancario = m.sequencial_movimento_bancario)
 WHERE m.sequencial_movimento_bancario IN (9601, 9602, 9603);
