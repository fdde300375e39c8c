-- Sample outgoing invoices with their receivable titles, for the boleto and
-- trade-bill prints: titles 3001-3006 (boletos of every layout), invoices
-- 9001-9002 with titles written by the invoice, invoice 9003 whose title
-- reaches it only through its load list (romaneio 52), and titles 3101-3102
-- for the second trade-bill layout (a person with a rural property, a firm).
UPDATE zorva.config_zorva
   SET codigo_cooperativa = 1, impressao_vencimento_fat = 'V',
       valor_minimo_boleto = 50, taxa_adicional_boleto = 2.5, mora_boleto = 0.0033;

INSERT INTO zorva_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa) VALUES
  (701, 'Mercado Boa Vista Ltda', '45.723.174/0001-10', 'J'),
  (702, 'José Antônio Prado', '123.456.789-09', 'F')
ON CONFLICT (codigo_cliente) DO NOTHING;
UPDATE zorva_fin.cliente
   SET endereco = 'Rua das Palmeiras', numero = '120', bairro = 'Centro', cep = '13560-000',
       cidade = 'São Carlos', uf = 'SP', inscricao_estadual = '637.046.521.110',
       endereco_cobranca = 'Av. São Carlos', numero_cobranca = '2000', bairro_cobranca = 'Vila Nery',
       cep_cobranca = '13560-001', cidade_cobranca = 'São Carlos', uf_cobranca = 'SP'
 WHERE codigo_cliente = 701;
UPDATE zorva_fin.cliente
   SET endereco = 'Estrada Municipal do Broa', numero = 'km 4', bairro = 'Zona Rural', cep = '13574-000',
       cidade = 'Itirapina', uf = 'SP', inscricao_estadual = 'ISENTO'
 WHERE codigo_cliente = 702;

INSERT INTO zorva_fin.especie_cobranca (sequencial_especie_cobranca, descricao_especie_cobranca, observacao_especie) VALUES
  (1, 'DUPLICATA MERCANTIL', 'Título sujeito a protesto após o vencimento')
ON CONFLICT DO NOTHING;
INSERT INTO zorva_fin.representante (codigo_representante, nome) VALUES (11, 'Carlos Eduardo Souza')
ON CONFLICT DO NOTHING;

INSERT INTO zorva_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, data_emissao, data_saida, sequencial_romaneio) VALUES
  (9001, 1234, 1, 701, '2026-12-01', '2026-12-02', 50),
  (9002, 1235, 1, 701, '2026-12-03', '2026-12-03', 51),
  (9003, 1236, 1, 702, '2026-12-04', '2026-12-05', 52),
  (9004, 1237, 1, 702, '2026-12-05', '2026-12-07', 53);

INSERT INTO zorva_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente, numero_titulo, valor,
    data_emissao, data_vencimento, data_vencimento_original, desconto, data_desconto, abatimento, mora_diaria,
    codigo_representante, codigo_banco, sequencial_especie_cobranca, sequencial_nota_saida, situacao_duplicata) VALUES
  (3001, 1, 701, '1234/1', 1234.56, '2026-12-01', '2027-01-15', '2027-01-15', 12.34, '2027-01-10', 0, 0.41, 11, 1, 1, 9001, 'G'),
  (3002, 1, 701, '1235/1', 45.00, '2026-12-03', '2027-01-20', '2027-01-20', 0, NULL, 0, 0.02, 11, 237, 1, 9002, 'G'),
  (3003, 1, 702, '1236/1', 987654.32, '2026-12-04', '2027-02-04', '2027-02-04', 0, NULL, 0, 329.22, NULL, 1, 1, NULL, 'G'),
  (3101, 1, 702, '1237/1', 2500.00, '2026-12-05', '2026-12-05', '2026-12-05', 0, NULL, 150.00, 0, 11, 1, 1, NULL, 'G'),
  (3102, 1, 701, '1234/2', 780.90, '2026-12-01', '2027-02-15', '2027-02-10', 20.00, '2027-02-05', 0, 0, NULL, 237, 1, 9001, 'G');

-- Titles generated for the load list reach their invoice through the relationship.
INSERT INTO zorva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida, id_venda_pdv, id_pedido) VALUES
  (3003, 9003, NULL, NULL),
  (3101, 9004, 4001, 5001);

INSERT INTO zorva_coop.propriedade_rural (id_propriedade_rural, inscricao_produtor, endereco, cidade, cep, uf) VALUES
  (61, '12.345.678-9', 'Sítio Santa Rita, Estrada do Broa km 4', 'Itirapina', '13530-000', 'SP');
INSERT INTO zorva_fin.venda_pdv (id_venda_pdv, id_propriedade_rural) VALUES (4001, 61);
INSERT INTO zorva_ven.pedido (id_pedido) VALUES (5001);
INSERT INTO zorva_ven.item_pedido (id_item_pedido, id_pedido, desconto_contratual) VALUES (1, 5001, 6);
INSERT INTO zorva_fin.instrucao_cobranca (codigo_instrucao, descricao, campo_modificacao) VALUES
  (1, 'Abatimento concedido', 'A');
INSERT INTO zorva_fin.instrucao_titulo (sequencial_titulo_receber, codigo_instrucao) VALUES (3101, 1);

INSERT INTO zorva_fin.titulo_receber_observacao (id_titulo_receber_observacao, sequencial_titulo_receber,
    observacao1, observacao2, observacao3, observacao4) VALUES
  (1, 3001, '01', '1234', 'Unic', 1234.56),
  (2, 3001, '02', '1240', 'Fret', 15.00),
  (3, 3101, '01', '1237', 'Sem.', 2500.00);
