-- What the return readers read of the electronic-payment items and of the
-- payment parts of a title. The payment-batch tables may be created in full
-- by an earlier file; here each table and column is added only when missing,
-- so this file never redefines one.

CREATE TABLE IF NOT EXISTS zorva_fin.item_pagamento_eletronico (
  sequencial_item_pagamento numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_fin.item_pagamento_eletronico ADD COLUMN IF NOT EXISTS sequencial_titulo_pagar numeric(15);
ALTER TABLE zorva_fin.item_pagamento_eletronico ADD COLUMN IF NOT EXISTS id_titulo_pagar_modalidade numeric(15);
-- 'O': the item was already settled from a return file.
ALTER TABLE zorva_fin.item_pagamento_eletronico ADD COLUMN IF NOT EXISTS retorno varchar(1);

CREATE TABLE IF NOT EXISTS zorva_fin.item_pagamento_transferencia (
  id_item_pagamento_transf numeric(15) PRIMARY KEY
);
ALTER TABLE zorva_fin.item_pagamento_transferencia ADD COLUMN IF NOT EXISTS retorno varchar(1);

CREATE TABLE IF NOT EXISTS zorva_fin.titulo_pagar_modalidade (
  id_titulo_pagar_modalidade numeric(15) PRIMARY KEY
);
-- Tracking code of a title followed through DDA (Bradesco PAG-FOR modality 30).
ALTER TABLE zorva_fin.titulo_pagar_modalidade ADD COLUMN IF NOT EXISTS codigo_rastreamento varchar(50);

-- The return readers look items up by payment part, and payment parts by
-- tracking code, once per line of a file.
CREATE INDEX IF NOT EXISTS item_pagamento_eletronico_modalidade
  ON zorva_fin.item_pagamento_eletronico (id_titulo_pagar_modalidade);
CREATE INDEX IF NOT EXISTS titulo_pagar_modalidade_rastreamento
  ON zorva_fin.titulo_pagar_modalidade (codigo_rastreamento);
