-- Occurrence types of every complement kind (one restricted to granted users,
-- one granted to the operator, one not), the operator's right to delete
-- occurrences, and occurrences on the sample title 161: a plain one, one
-- of the logistics screen and one of the fixed-day due-date rule.
INSERT INTO zorva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento, campo_modificacao,
    atualiza_titulo, restrita) VALUES
  (801, 'OBSERVACAO DO TITULO', 0, NULL, NULL, 0, 0),
  (802, 'PRORROGACAO ACORDADA (DATA)', 1, 'D', NULL, 0, 0),
  (803, 'ALTERACAO DO NUMERO DO TITULO', 1, 'C', 'U', 1, 0),
  (804, 'ALTERACAO DO NUMERO NO BANCO', 1, 'C', 'R', 1, 0),
  (805, 'CONFERENCIA GERAL', 1, 'C', 'G', 0, 0),
  (806, 'SEM COMPLEMENTO (V)', 1, 'V', NULL, 0, 0),
  (807, 'ABATIMENTO NEGOCIADO (VALOR)', 1, 'N', NULL, 0, 0),
  (808, 'NOTA LIVRE', 1, 'L', NULL, 0, 0),
  (809, 'SUSPENSAO DE PAGAMENTO (DIRETORIA)', 0, NULL, NULL, 0, 1),
  (810, 'LIBERACAO DE PAGAMENTO (GERENCIA)', 0, NULL, NULL, 0, 1)
ON CONFLICT (id_ocorrencia_pagar) DO NOTHING;
INSERT INTO zorva_fin.ocorrencia_pagar_usuario (id_ocorrencia_pagar, username) VALUES (810, upper(session_user::text))
ON CONFLICT DO NOTHING;
UPDATE zorva_rh.funcionario SET permite_excluir_ocorrencia = 1 WHERE username = upper(session_user::text);

INSERT INTO zorva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
    numero_titulo, numero_titulo_banco, sequencial_especie_titulo, origem, usuario_criacao, codigo_indice,
    data_emissao, data_vencimento_original, data_vencimento, valor, situacao_aprovacao, modalidade_pagamento) VALUES
  (161, 1, 1, 501, 'OCORRENCIAS', '.', 1, 'D', upper(session_user::text), 1, CURRENT_DATE - 10, CURRENT_DATE + 10,
   CURRENT_DATE + 10, 250.00, 'N', '00');
INSERT INTO zorva_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, data,
    usuario, complemento, observacao, data_criacao, sequencial_nota_entrada, origem) VALUES
  (nextval('zorva_fin.sq_historico_ocorrencia'), 161, 801, CURRENT_DATE - 9, 'APROVADOR', '.', 'Fornecedor avisado por telefone.',
   LOCALTIMESTAMP - interval '9 days', NULL, NULL),
  (nextval('zorva_fin.sq_historico_ocorrencia'), 161, 801, CURRENT_DATE - 8, 'LOGISTICA', '.', 'Entrega conferida pela logística.',
   LOCALTIMESTAMP - interval '8 days', NULL, NULL),
  (nextval('zorva_fin.sq_historico_ocorrencia'), 161, 802, CURRENT_DATE - 7, 'SISTEMA', to_char(CURRENT_DATE + 10, 'DDMMYYYY'),
   '(CVF) Vencimento ajustado ao dia fixo do fornecedor.', LOCALTIMESTAMP - interval '7 days', 1, 'A');
INSERT INTO zorva_fin.ocorrencia_logistica (id_ocorrencia_logistica, id_historico_ocorrencia)
  SELECT 3301, id_historico_ocorrencia FROM zorva_fin.historico_ocorrencia
   WHERE sequencial_titulo_pagar = 161 AND usuario = 'LOGISTICA';

-- Attachments: a PDF, a picture and a shell script (only offered for saving)
-- on title 161, and an incoming invoice whose own scan and whose title's
-- files the invoice view lists.
INSERT INTO zorva_mat.nota_entrada (sequencial_nota_entrada) VALUES (4711) ON CONFLICT DO NOTHING;
UPDATE zorva_fin.titulo_pagar SET sequencial_nota_entrada = 4711 WHERE sequencial_titulo_pagar = 161;
INSERT INTO zorva_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo, arquivo) VALUES
  (nextval('zorva_fin.sq_titulo_pagar_anexos'), 161, 'Nota fiscal digitalizada', 'nota-4711.pdf', decode('JVBERi0xLjQKMSAwIG9iago8PCAvVHlwZSAvQ2F0YWxvZyAvUGFnZXMgMiAwIFIgPj4KZW5kb2JqCjIgMCBvYmoKPDwgL1R5cGUgL1BhZ2VzIC9LaWRzIFszIDAgUl0gL0NvdW50IDEgPj4KZW5kb2JqCjMgMCBvYmoKPDwgL1R5cGUgL1BhZ2UgL1BhcmVudCAyIDAgUiAvTWVkaWFCb3ggWzAgMCAyMDAgMTAwXSAvQ29udGVudHMgNCAwIFIgL1Jlc291cmNlcyA8PCAvRm9udCA8PCAvRjEgNSAwIFIgPj4gPj4gPj4KZW5kb2JqCjQgMCBvYmoKPDwgL0xlbmd0aCA0NiA+PgpzdHJlYW0KQlQgL0YxIDEyIFRmIDIwIDUwIFRkIChOb3RhIGZpc2NhbCA0NzExKSBUaiBFVAplbmRzdHJlYW0KZW5kb2JqCjUgMCBvYmoKPDwgL1R5cGUgL0ZvbnQgL1N1YnR5cGUgL1R5cGUxIC9CYXNlRm9udCAvSGVsdmV0aWNhID4+CmVuZG9iagp4cmVmCjAgNgowMDAwMDAwMDAwIDY1NTM1IGYgCjAwMDAwMDAwMDkgMDAwMDAgbiAKMDAwMDAwMDA1OCAwMDAwMCBuIAowMDAwMDAwMTE1IDAwMDAwIG4gCjAwMDAwMDAyNDEgMDAwMDAgbiAKMDAwMDAwMDMzNyAwMDAwMCBuIAp0cmFpbGVyCjw8IC9TaXplIDYgL1Jvb3QgMSAwIFIgPj4Kc3RhcnR4cmVmCjQwNwolJUVPRgo=', 'base64')),
  (nextval('zorva_fin.sq_titulo_pagar_anexos'), 161, 'Foto da mercadoria recebida', 'mercadoria.png', decode('iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEklEQVR4nGP438CAFWEXHbQSAKmzX8FBxi1QAAAAAElFTkSuQmCC', 'base64')),
  (nextval('zorva_fin.sq_titulo_pagar_anexos'), 161, 'Script enviado pelo fornecedor', 'instala.sh', decode('IyEvYmluL3NoCmVjaG8gJ2luc3RhbGFkb3IgZGUgZXhlbXBsbycK', 'base64'));
INSERT INTO zorva_mat.nota_entrada_anexos (id_nota_entrada_anexos, sequencial_nota_entrada, descricao, nome_arquivo, arquivo) VALUES
  (1, 4711, 'Canhoto assinado', 'canhoto-4711.pdf', decode('JVBERi0xLjQKMSAwIG9iago8PCAvVHlwZSAvQ2F0YWxvZyAvUGFnZXMgMiAwIFIgPj4KZW5kb2JqCjIgMCBvYmoKPDwgL1R5cGUgL1BhZ2VzIC9LaWRzIFszIDAgUl0gL0NvdW50IDEgPj4KZW5kb2JqCjMgMCBvYmoKPDwgL1R5cGUgL1BhZ2UgL1BhcmVudCAyIDAgUiAvTWVkaWFCb3ggWzAgMCAyMDAgMTAwXSAvQ29udGVudHMgNCAwIFIgL1Jlc291cmNlcyA8PCAvRm9udCA8PCAvRjEgNSAwIFIgPj4gPj4gPj4KZW5kb2JqCjQgMCBvYmoKPDwgL0xlbmd0aCA0NiA+PgpzdHJlYW0KQlQgL0YxIDEyIFRmIDIwIDUwIFRkIChOb3RhIGZpc2NhbCA0NzExKSBUaiBFVAplbmRzdHJlYW0KZW5kb2JqCjUgMCBvYmoKPDwgL1R5cGUgL0ZvbnQgL1N1YnR5cGUgL1R5cGUxIC9CYXNlRm9udCAvSGVsdmV0aWNhID4+CmVuZG9iagp4cmVmCjAgNgowMDAwMDAwMDAwIDY1NTM1IGYgCjAwMDAwMDAwMDkgMDAwMDAgbiAKMDAwMDAwMDA1OCAwMDAwMCBuIAowMDAwMDAwMTE1IDAwMDAwIG4gCjAwMDAwMDAyNDEgMDAwMDAgbiAKMDAwMDAwMDMzNyAwMDAwMCBuIAp0cmFpbGVyCjw8IC9TaXplIDYgL1Jvb3QgMSAwIFIgPj4Kc3RhcnR4cmVmCjQwNwolJUVPRgo=', 'base64'));
-- The rebate type of the titles' sample asks for its number.
UPDATE zorva_fin.ocorrencia_pagar SET complemento = 1 WHERE id_ocorrencia_pagar = 1;
