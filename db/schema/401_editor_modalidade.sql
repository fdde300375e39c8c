-- The company's kind of person, which the payment-method editor gives the
-- payer of a part (with its name and CNPJ).
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1);
