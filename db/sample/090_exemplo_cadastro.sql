-- Rows of the sample register.
INSERT INTO zorva.exemplo_cadastro (codigo, nome, cidade, uf, limite, data_cadastro, ativo, observacao)
SELECT nextval('zorva.sq_exemplo_cadastro'), v.nome, v.cidade, v.uf, v.limite, v.data_cadastro::date, v.ativo, v.observacao
  FROM (VALUES
    ('Parafusos Ribeiro Ltda', 'Campinas', 'SP', 15000.00, '2024-02-10', 1, 'Entrega às terças'),
    ('Tintas Horizonte S.A.', 'Belo Horizonte', 'MG', 8200.50, '2023-11-03', 1, NULL),
    ('Madeireira São João', 'Curitiba', 'PR', 0.00, '2022-06-21', 0, 'Cadastro suspenso'),
    ('Elétrica Boa Luz', 'Recife', 'PE', 3500.00, '2024-08-15', 1, NULL),
    ('Ferramentas D''Ávila', 'Porto Alegre', 'RS', 12750.75, '2021-01-30', 1, 'Nome com apóstrofo'),
    ('Hidráulica Central', 'Goiânia', 'GO', 990.00, '2024-12-01', 1, NULL),
    ('Cimento Forte Comércio', 'Salvador', 'BA', 45000.00, '2020-09-09', 1, 'Limite especial'),
    ('Vidraçaria Cristal', 'Florianópolis', 'SC', 2100.00, '2023-04-18', 0, NULL)
  ) AS v(nome, cidade, uf, limite, data_cadastro, ativo, observacao)
 ORDER BY v.data_cadastro;
