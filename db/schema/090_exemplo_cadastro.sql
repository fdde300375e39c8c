-- Sample register of the stand-in host: a small table behind the sample
-- browse list and record editor, with the key from a sequence.
CREATE SEQUENCE zorva.sq_exemplo_cadastro;
CREATE TABLE zorva.exemplo_cadastro (
  codigo        numeric(10) PRIMARY KEY,
  nome          varchar(60) NOT NULL,
  cidade        varchar(40),
  uf            varchar(2),
  limite        numeric(15,2) DEFAULT 0 NOT NULL CHECK (limite >= 0),
  data_cadastro date DEFAULT CURRENT_DATE NOT NULL,
  ativo         numeric(1) DEFAULT 1 NOT NULL CHECK (ativo IN (0, 1)),
  observacao    varchar(400),
  alterado_em   timestamp
);
-- Filled by the database on every write, so a refreshed row shows what the
-- server stored.
CREATE FUNCTION zorva.exemplo_cadastro_alterado() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.alterado_em := LOCALTIMESTAMP(0);
  NEW.nome := upper(NEW.nome);
  RETURN NEW;
END $$;
CREATE TRIGGER exemplo_cadastro_alterado BEFORE INSERT OR UPDATE ON zorva.exemplo_cadastro
  FOR EACH ROW EXECUTE FUNCTION zorva.exemplo_cadastro_alterado();
