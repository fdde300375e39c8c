-- Titles of the editor's header, origins and payments history: a dollar
-- title paid in dollars and in euros; an invoice title with an invoice
-- payment tied to a return invoice and one awaiting approval; an invoice
-- title with due-date rows; an advance compensated by two invoices and a
-- advance that paid another title; a conversion; the local company of invoice titles.
UPDATE zorva.config_zorva SET conta_moeda_internacional = 0,
  mascara_cnpj = '99.999.999/9999-99;0;_', mascara_cpf = '999.999.999-99;0;_';
INSERT INTO zorva_fin.indice (codigo_indice, descricao, cifra, mascara) VALUES (3, 'Euro', 'EUR', '#,##0.00')
  ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.cotacao_indice (codigo_indice, data, valor) VALUES (3, CURRENT_DATE, 6.1000)
  ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.parametro_local_cobranca (codigo_empresa, usuario, codigo_empresa_local)
  SELECT 2, upper(u), 1 FROM (VALUES ('postgres'), (session_user::text)) x(u);
INSERT INTO zorva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) VALUES (1, 'Mercadoria para revenda');
INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, especie, serie, data_entrada, data_emissao,
                                    sequencial_categoria_entrada, valor_total) VALUES
  (8251, 5101, 'NF', '1', CURRENT_DATE - 10, CURRENT_DATE - 12, 1, 900.00),
  (8252, 5102, 'NF', '1', CURRENT_DATE - 9, CURRENT_DATE - 11, 1, 300.00),
  (8253, 5103, 'NF', '1', CURRENT_DATE - 8, CURRENT_DATE - 10, 1, 200.00),
  (8254, 5104, 'NF', '2', CURRENT_DATE - 8, CURRENT_DATE - 10, 1, 450.00);
INSERT INTO zorva_mat.ordem_compra_entregue (sequencial_nota_entrada, numero_ordem_compra) VALUES (8251, 771), (8251, 772);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,
    data_emissao, data_vencimento_original, data_vencimento, valor, situacao_aprovacao, sequencial_nota_entrada,
    modalidade_pagamento, data_fechamento_cambio, valor_fechamento_cambio) VALUES
  (2251, 1, 1, 501, 'CAB-DOLAR', '.', 1, 'D', upper(session_user::text), 2, CURRENT_DATE - 20, CURRENT_DATE + 10, CURRENT_DATE + 10, 1000.00, 'N', NULL, '00', CURRENT_DATE - 2, 5.3000),
  (2252, 1, 1, 502, 'CAB-FATURA', '.', 1, 'M', upper(session_user::text), 1, CURRENT_DATE - 15, CURRENT_DATE + 5, CURRENT_DATE + 5, 900.00, 'N', 8251, '00', NULL, 0),
  (2253, 1, 1, 502, 'CAB-VENCIMENTOS', '.', 1, 'M', upper(session_user::text), 1, CURRENT_DATE - 15, CURRENT_DATE + 5, CURRENT_DATE + 5, 450.00, 'N', NULL, '00', NULL, 0),
  (2254, 1, 1, 501, 'CAB-ADIANTAMENTO', '.', 1, 'A', upper(session_user::text), 1, CURRENT_DATE - 30, CURRENT_DATE - 20, CURRENT_DATE - 20, 1000.00, 'A', NULL, '00', NULL, 0),
  (2255, 1, 1, 501, 'CAB-PAGO-ADIANT', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 10, CURRENT_DATE - 5, CURRENT_DATE - 5, 150.00, 'N', NULL, '00', NULL, 0),
  (2256, 1, 1, 501, 'CAB-CONV-ORIGEM', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 10, CURRENT_DATE + 5, CURRENT_DATE + 5, 250.00, 'N', NULL, '00', NULL, 0),
  (2257, 1, 1, 501, 'CAB-CONV-DESTINO', '.', 1, 'O', upper(session_user::text), 1, CURRENT_DATE - 5, CURRENT_DATE + 25, CURRENT_DATE + 25, 250.00, 'N', NULL, '00', NULL, 0),
  (2258, 1, 1, 501, 'CAB-ADIANT-BAIXA', '.', 1, 'A', upper(session_user::text), 1, CURRENT_DATE - 30, CURRENT_DATE - 20, CURRENT_DATE - 20, 400.00, 'A', NULL, '00', NULL, 0);

-- The dollar title: 200 dollars by a dollar movement, 100 by a euro one.
INSERT INTO zorva_fin.movimento_bancario (sequencial_movimento_bancario, codigo_especie_movimento, documento, data, valor, situacao) VALUES
  (92511, 'TED', 'CAB-USD', CURRENT_DATE - 6, 1060.00, 'C'),
  (92512, 'TED', 'CAB-EUR', CURRENT_DATE - 4, 610.00, NULL);
INSERT INTO zorva_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario, data,
                                        valor_bruto, valor_liquido, moeda_pagamento) VALUES
  (22511, 2251, 92511, CURRENT_DATE - 6, 200.00, 200.00, 2),
  (22512, 2251, 92512, CURRENT_DATE - 4, 100.00, 100.00, 3);

-- The invoice title: 300 settled by a return invoice, 100 awaiting approval.
INSERT INTO zorva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data, valor_liquido, valor_bruto) VALUES
  (22521, 2252, CURRENT_DATE - 3, 300.00, 300.00);
INSERT INTO zorva_mat.nota_devolucao (id_nota_devolucao, numero_nota_saida) VALUES (2252, 7788);
INSERT INTO zorva_mat.nota_devolucao_abatimento (id_nota_devolucao, id_pagamento_fatura) VALUES (2252, 22521);
INSERT INTO zorva_ger.pagamento_fatura_wf (id_pagamento_fatura_wf, sequencial_titulo_pagar, situacao, data, valor_liquido, valor_bruto) VALUES
  (22522, 2252, 'P', CURRENT_DATE - 1, 100.00, 100.00);

-- Due-date rows: the invoice 8254 of the title 2253 in two rows; the
-- invoices 8252 and 8253 compensate the advance 2254.
INSERT INTO zorva_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, valor_pago) VALUES
  (8254, 2253, 0), (8254, 2253, 0), (8252, 2254, 300.00), (8253, 2254, 200.00);
INSERT INTO zorva_ger.empenho (codigo_empenho) VALUES (2254) ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) VALUES
  (22541, 2254, 2254, 1000.00);
INSERT INTO zorva_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento, sequencial_titulo_pagar, codigo_fornecedor, valor_pago) VALUES
  (2258, 2255, 501, 150.00);

-- The conversion of 2256 into 2257.
INSERT INTO zorva_fin.conversao_titulo_pagar (sequencial_conversao, codigo_empresa, data) VALUES (2256, 1, CURRENT_DATE - 5);
INSERT INTO zorva_fin.item_conversao_pagar (id_item_conversao_pagar, sequencial_conversao, sequencial_titulo_origem,
                                           sequencial_titulo_destino, valor) VALUES
  (22561, 2256, 2256, 2257, 250.00);
