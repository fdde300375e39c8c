-- A bar-code reader on the sample workstation's first serial port.
INSERT INTO zorva_pcp.parametro_balanca (codigo_empresa, estacao, porta_leitor, bits_segundos_leitor, bits_dados_leitor,
                                         bits_parada_leitor, paridade_leitor, controle_fluxo_leitor)
VALUES (1, 'ESTACAO-EXEMPLO', 'COM1', 9600, 8, 1, 'Nenhum', 'Nenhum')
ON CONFLICT DO NOTHING;
