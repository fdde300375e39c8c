-- One title per lock of the detail editor, numbered after the case it shows:
-- approved, checked, pending forecast, payroll, tax of an incoming invoice,
-- contract, invoice and paid; the company parameters' ids and minimum terms,
-- and the operator's right to change a locked title's cost split.
UPDATE zorva_fin.parametros SET id_parametro = codigo_empresa, dias_minimo_vencimento = 0;
UPDATE zorva_rh.funcionario SET alterar_distribuicao = 1 WHERE username = upper(session_user::text);
INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,
    data_emissao, data_vencimento_original, data_vencimento, valor, situacao_aprovacao, id_contrato,
    sequencial_tributacao_entrada, data_baixa, valor_pago, modalidade_pagamento) VALUES
  (141, 1, 1, 501, 'TRAVA-APROVADO', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 3, CURRENT_DATE + 20, CURRENT_DATE + 20, 410.00, 'A', NULL, NULL, NULL, 0, '00'),
  (142, 1, 1, 502, 'TRAVA-VISTADO', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 3, CURRENT_DATE + 20, CURRENT_DATE + 20, 420.00, 'V', NULL, NULL, NULL, 0, '00'),
  (143, 1, 1, 501, 'TRAVA-PREVISAO', '.', 1, 'P', upper(session_user::text), 1, CURRENT_DATE - 3, CURRENT_DATE + 30, CURRENT_DATE + 30, 430.00, 'N', NULL, NULL, NULL, 0, '00'),
  (144, 1, 1, 502, 'TRAVA-FOLHA', '.', 1, 'L', upper(session_user::text), 1, CURRENT_DATE - 3, CURRENT_DATE + 10, CURRENT_DATE + 10, 440.00, 'N', NULL, NULL, NULL, 0, '00'),
  (145, 1, 1, 501, 'TRAVA-IMPOSTO', '.', 1, 'M', upper(session_user::text), 1, CURRENT_DATE - 3, CURRENT_DATE + 10, CURRENT_DATE + 10, 45.00, 'N', NULL, 7145, NULL, 0, '00'),
  (146, 1, 1, 501, 'TRAVA-CONTRATO', '.', 1, 'T', upper(session_user::text), 1, CURRENT_DATE - 3, CURRENT_DATE + 15, CURRENT_DATE + 15, 460.00, 'N', 61, NULL, NULL, 0, '00'),
  (147, 1, 1, 502, 'TRAVA-NOTA', '.', 1, 'M', upper(session_user::text), 1, CURRENT_DATE - 3, CURRENT_DATE + 15, CURRENT_DATE + 15, 470.00, 'N', NULL, NULL, NULL, 0, '00'),
  (148, 1, 1, 501, 'TRAVA-PAGO', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 30, CURRENT_DATE - 5, CURRENT_DATE - 5, 480.00, 'N', NULL, NULL, CURRENT_DATE - 5, 480.00, '00');
INSERT INTO zorva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data) VALUES
  (141, 'A', 'APROVADOR', CURRENT_DATE - 1), (142, 'V', 'APROVADOR', CURRENT_DATE - 1);
INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, codigo_especie_movimento, documento, data, valor, situacao) VALUES
  (9148, 'TED', 'TRAVA-PG', CURRENT_DATE - 5, 480.00, 'C');
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data, valor_bruto, valor_liquido, moeda_pagamento) VALUES
  (1148, 148, 9148, CURRENT_DATE - 5, 480.00, 480.00, 1);
