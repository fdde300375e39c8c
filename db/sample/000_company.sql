-- Sample company of the embedded default set-up.
INSERT INTO zorva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj)
VALUES (1, 'Comércio de Ferragens Exemplo Ltda', 'Ferragens Exemplo', '11222333000181');
INSERT INTO zorva.config_zorva (validar_cnpj_cpf, ctb_online) VALUES (1, 0);
INSERT INTO zorva_ven.entidade (id_entidade, nome, ativa) VALUES (1, 'Ferragens Exemplo', 1);
