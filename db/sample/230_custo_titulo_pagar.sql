-- Cost splits of the sample: commitments of each group, cost objects granted
-- to the operator (and an employee without the right to change splits),
-- accounts of the unified chart with two cost objects, one and none, a
-- parent account, histories, an apportionment table 60/40, and incoming
-- invoices entered either side of the date from which invoices keep their
-- titles' splits, with their titles: "NF9501/1" (split from its
-- invoice), "NF9502/1" (split typed by hand) and "CUSTO500" (600 + 400).
UPDATE zorva.config_zorva SET data_sistema_custo_ne = DATE '2026-01-01';
UPDATE zorva_rh.funcionario SET permite_excluir_distrib_fin = 1 WHERE username = upper(session_user::text);
INSERT INTO zorva_rh.funcionario (id_funcionario, nome, username, permite_excluir_distrib_fin, alterar_distribuicao)
  VALUES (2, 'Operador sem distribuição', 'SEM_DISTRIBUICAO', 0, 0) ON CONFLICT DO NOTHING;
UPDATE zorva_fin.especie_titulo SET obrigatorio_rateio_custo_pagar = 1 WHERE codigo_especie = 'TIT';
INSERT INTO zorva_fis.parametro_contabil (nome, valor_n) VALUES ('p$_visualiza_historico_titulo_pagar', 1)
  ON CONFLICT (nome) DO UPDATE SET valor_n = EXCLUDED.valor_n;

INSERT INTO zorva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) VALUES
  (1, 'Despesas', 'D'), (2, 'Não Operacionais', 'I'), (3, 'Receitas', 'R');
INSERT INTO zorva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho) VALUES
  (3100, 'Despesas administrativas', 1, 1, 1), (3101, 'Material de escritório', 1, 1, 1), (3102, 'Fretes', 1, 1, 1),
  (3103, 'Multas contratuais', 1, 1, 2), (3104, 'Receita de vendas', 1, 1, 3), (3105, 'Empenho encerrado', 0, 1, 1)
  ON CONFLICT (codigo_empenho) DO UPDATE SET descricao = EXCLUDED.descricao, ativo = EXCLUDED.ativo,
     tipo_empenho_financeiro = EXCLUDED.tipo_empenho_financeiro, codigo_grupo_empenho = EXCLUDED.codigo_grupo_empenho;
INSERT INTO zorva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES
  (11, 'Administrativo', 1), (12, 'Comercial', 1), (13, 'Produção', 1), (14, 'Filial desativada', 0);
-- The operator may use 11, 12, 14 and the rows without cost object (0).
INSERT INTO zorva_ger.objeto_custo_funcionario (codigo_objeto_custo, id_funcionario) VALUES (0, 1), (11, 1), (12, 1), (14, 1), (13, 2);
INSERT INTO zorva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo, conta) VALUES
  (3101, 1, 11, 3101), (3101, 1, 12, 3101), (3101, 1, 13, 3101), (3102, 1, 11, 3102), (3102, 1, 0, 3102),
  (3103, 1, 0, 3103), (3104, 1, 11, 3104), (3105, 1, 11, 3105), (3101, 2, 11, 3101);

-- Unified chart: CONTA is the commitment's code.
INSERT INTO zorva_fis.conta_contabil (id_conta_contabil, descricao, conta, codigo_empresa, possui_centro_custo, id_conta_contabil_pai) VALUES
  (2300, 'DESPESAS ADMINISTRATIVAS', 3100, 1, 0, NULL), (2301, 'MATERIAL DE ESCRITÓRIO', 3101, 1, 1, 2300),
  (2302, 'FRETES', 3102, 1, 1, 2300), (2303, 'MULTAS CONTRATUAIS', 3103, 1, 0, NULL), (2304, 'RECEITA DE VENDAS', 3104, 1, 1, NULL);
INSERT INTO zorva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo) VALUES
  (2301, 11), (2301, 12), (2302, 11), (2304, 11);
INSERT INTO zorva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (1, 2);
INSERT INTO zorva_fis.historico (id_historico, codigo_historico, descricao) VALUES
  (1, 101, 'Pagamento de fornecedor'), (2, 102, 'Despesa com frete');

INSERT INTO zorva_ger.tabela_rateio (id_tabela_rateio, descricao) VALUES (1, 'Administrativo e comercial');
INSERT INTO zorva_ger.tabela_rateio_item (id_tabela_rateio_item, id_tabela_rateio, codigo_empenho, codigo_objeto_custo, percentual) VALUES
  (1, 1, 3101, 11, 60), (2, 1, 3101, 12, 40);

INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada, origem, data_entrada, valor_total) VALUES
  (9501, 'M', DATE '2026-02-10', 1000.00), (9502, 'M', DATE '2025-12-10', 500.00);
INSERT INTO zorva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, codigo_empenho, codigo_objeto_custo, valor) VALUES
  (1, 9501, 3101, 11, 600.00), (2, 9501, 3102, 11, 400.00), (3, 9502, 3101, 11, 500.00);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,
    data_emissao, data_vencimento_original, data_vencimento, valor, situacao_aprovacao, sequencial_nota_entrada, modalidade_pagamento) VALUES
  (231, 1, 1, 501, 'NF9501/1', '.', 1, 'M', upper(session_user::text), 1, DATE '2026-02-10', CURRENT_DATE + 20, CURRENT_DATE + 20, 300.00, 'N', 9501, '00'),
  (232, 1, 1, 502, 'NF9502/1', '.', 1, 'M', upper(session_user::text), 1, DATE '2025-12-10', CURRENT_DATE + 20, CURRENT_DATE + 20, 500.00, 'N', 9502, '00'),
  (233, 1, 1, 501, 'CUSTO500', '.', 2, 'D', upper(session_user::text), 1, CURRENT_DATE - 2, CURRENT_DATE + 28, CURRENT_DATE + 28, 1000.00, 'N', NULL, '00');
SELECT zorva_mat.pkg_nota_entrada_custo__gera_custo_titulo_pagar(9501, 231, CURRENT_DATE + 20);
INSERT INTO zorva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor, id_historico) VALUES
  (nextval('zorva_fin.sq_custo_titulo_pagar'), 232, 3101, 11, 500.00, NULL),
  (nextval('zorva_fin.sq_custo_titulo_pagar'), 233, 3101, 11, 600.00, 1),
  (nextval('zorva_fin.sq_custo_titulo_pagar'), 233, 3102, 11, 400.00, 2);
