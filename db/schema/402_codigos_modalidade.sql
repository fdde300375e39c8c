-- The supplier's default bank of a Santander payment part reads the entity's
-- active accounts.
ALTER TABLE zorva_fin.conta_corrente_entidade ADD COLUMN IF NOT EXISTS ativa numeric(1) DEFAULT 1;
