-- Banrisul and Sofisa in the bank register with remittance settings, so the
-- editor shows their tabs (their modalities come from the code views).
INSERT INTO zorva_fin.banco (codigo_banco, nome, remessa_pagamento_eletronico, leiaute_pagfor) VALUES
  (41, 'BANCO DO ESTADO DO RIO GRANDE DO SUL S.A.', 'banrisul', 'CNAB 240'),
  (637, 'BANCO SOFISA S.A.', 'sofisa', 'CNAB 240')
ON CONFLICT DO NOTHING;
