-- What the payment-method editor reads beyond the payment part: the company
-- of the title (its payer data) and whether a supplier entity's account is
-- active (the payee-bank default).
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS cgc         varchar(20);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1);
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS ativa numeric(1);
