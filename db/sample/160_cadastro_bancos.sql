-- Sample bank register: web pages and a cheque layout, two more banks, a
-- homologated boleto account at Banco do Brasil (its identity is locked),
-- statement mappings, financial products and the FEBRABAN boleto layouts
-- (bar code and typed line) that the capture of a boleto reads.

UPDATE zorva_fin.banco SET home_page = 'www.bb.com.br', banco_correspondente = 0,
       quantidade_linhas = 24, largura = 80, quantidade_cheques = 1,
       linha_valor = 2, coluna_valor = 60, linha_extenso1 = 5, coluna_extenso1 = 12,
       linha_extenso2 = 7, coluna_extenso2 = 3, linha_nominal = 9, coluna_nominal = 8,
       linha_data = 11, coluna_data = 36, linha_ano = 11, coluna_ano = 68
 WHERE codigo_banco = 1;
UPDATE zorva_fin.banco SET home_page = 'www.caixa.gov.br' WHERE codigo_banco = 104;
UPDATE zorva_fin.banco SET home_page = 'www.bradesco.com.br' WHERE codigo_banco = 237;
UPDATE zorva_fin.banco SET home_page = 'www.itau.com.br' WHERE codigo_banco = 341;

INSERT INTO zorva_fin.banco (codigo_banco, nome, home_page, leiaute_pagfor, codigo_ispb) VALUES
  (33,  'BANCO SANTANDER (BRASIL) S.A.', 'www.santander.com.br', 'CNAB 240', '90400888'),
  (756, 'BANCO COOPERATIVO SICOOB S.A.', 'www.sicoob.com.br',    'CNAB 240', '02038232')
  -- a bank another sample already registered keeps its row and gains its page
  ON CONFLICT (codigo_banco) DO UPDATE SET home_page = EXCLUDED.home_page;

INSERT INTO zorva_fin.homologacao_boleto (sequencial_conta_corrente, data_homologacao) VALUES (1, '2024-03-01');

INSERT INTO zorva_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) VALUES
  ('DEP', 'Depósito', 'C'), ('TRC', 'Transferência recebida', 'C'),
  ('CHE', 'Cheque', 'D'), ('TAR', 'Tarifa bancária', 'D');
INSERT INTO zorva_fin.historico_bancario (codigo_historico_bancario, descricao, codigo_especie_movimento) VALUES
  (10, 'DEPOSITO EM CONTA', 'DEP'), (11, 'TED RECEBIDA', 'TRC'),
  (20, 'CHEQUE COMPENSADO', 'CHE'), (21, 'TARIFA DE MANUTENCAO', 'TAR');
INSERT INTO zorva_fin.historico_conciliacao_extrato (id_histor_conciliacao_extrato, codigo_banco,
    historico_correspondente, codigo_historico_bancario, codigo_historico_bancario_deb, atualiza_extrato,
    forma_busca_hist_bancario) VALUES
  (1, 1, 'TED RECEBIDA', 11, NULL, 1, 0),
  (2, 1, 'TAR ', NULL, 21, 1, 1);
ALTER SEQUENCE zorva_fin.sq_histor_conciliacao_extrato RESTART WITH 3;

INSERT INTO zorva_fin.produto_financeiro (id_produto_financeiro, descricao) VALUES
  (1, 'CDB PÓS-FIXADO'), (2, 'FUNDO DI'), (3, 'POUPANÇA'), (4, 'CONTA GARANTIDA');
INSERT INTO zorva_fin.banco_produto_financeiro (id_banco_produto_financeiro, id_produto_financeiro, codigo_banco) VALUES
  (1, 1, 1), (2, 3, 1);
ALTER SEQUENCE zorva_fin.sq_banco_produto_financeiro RESTART WITH 3;

INSERT INTO zorva_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao) VALUES
  (1, 1, 'BOLETO FEBRABAN', 1),
  (2, 1, 'BOLETO SEM VALOR', 0);
ALTER SEQUENCE zorva_fin.sq_tipo_codbar RESTART WITH 3;
INSERT INTO zorva_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco, tipo, ordem,
                                     descricao, nome_campo, posicao, tamanho) VALUES
  -- the 44-digit bar code
  (1,  1, 1, 0, 1, 'Banco',                  'CODIGO_BANCO',        1,  3),
  (2,  1, 1, 0, 2, 'Moeda',                  'MOEDA',               4,  1),
  (3,  1, 1, 0, 3, 'Dígito verificador',     'DIGITO_CODIGO_BARRA', 5,  1),
  (4,  1, 1, 0, 4, 'Fator de vencimento',    'FATOR_VENCIMENTO',    6,  4),
  (5,  1, 1, 0, 5, 'Valor',                  'VALOR_DOCUMENTO',     10, 10),
  (6,  1, 1, 0, 6, 'Campo livre',            'CAMPO_LIVRE',         20, 25),
  -- the 47-digit typed line: the free field comes in three slices
  (7,  1, 1, 1, 1, 'Banco',                  'CODIGO_BANCO',        1,  3),
  (8,  1, 1, 1, 2, 'Moeda',                  'MOEDA',               4,  1),
  (9,  1, 1, 1, 3, 'Campo livre',            'CAMPO_LIVRE',         5,  5),
  (10, 1, 1, 1, 4, 'Campo livre',            'CAMPO_LIVRE',         11, 10),
  (11, 1, 1, 1, 5, 'Campo livre',            'CAMPO_LIVRE',         22, 10),
  (12, 1, 1, 1, 6, 'Dígito verificador',     'DIGITO_CODIGO_BARRA', 33, 1),
  (13, 1, 1, 1, 7, 'Fator de vencimento',    'FATOR_VENCIMENTO',    34, 4),
  (14, 1, 1, 1, 8, 'Valor',                  'VALOR_DOCUMENTO',     38, 10),
  (15, 2, 1, 0, 1, 'Campo livre',            'CAMPO_LIVRE',         20, 25);
ALTER SEQUENCE zorva_fin.sq_config_boleto RESTART WITH 16;
