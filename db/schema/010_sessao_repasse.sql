-- Hand-over of a session's identity to a connection the same program opens
-- beside it (the remittance log's, whose rows commit on their own). The session
-- asks for a token (zorva.gera_token_sessao); the other connection redeems it
-- once (zorva.assume_sessao), and from then on that backend alone reads and
-- writes the session's private rows.
--
-- The token carries the session's identity and a random part, signed with a
-- key that only these functions read. It is not stored by the session that
-- asks for it: that session may be inside a transaction of the host's, and a
-- row written there would reach the other connection only after the host's
-- commit. What is stored is the redemption, on the redeeming connection.
CREATE SCHEMA IF NOT EXISTS zorva_cripto;
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA zorva_cripto;

CREATE TABLE zorva.sessao_chave (chave bytea NOT NULL);
INSERT INTO zorva.sessao_chave SELECT zorva_cripto.gen_random_bytes(32);

-- Tokens already redeemed, kept while the session that issued them lives.
CREATE TABLE zorva.sessao_token_usado (
  aleatorio text PRIMARY KEY,
  sessao    text NOT NULL
);

-- Whether the backend a session identifier names is still that session.
CREATE FUNCTION zorva.sessao_viva(p_sessao text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_sessao ~ '^[0-9]{1,9}@' AND
         zorva.sessao_backend(split_part(p_sessao, '@', 1)::integer) IS NOT DISTINCT FROM p_sessao
$$;
REVOKE EXECUTE ON FUNCTION zorva.sessao_viva(text) FROM PUBLIC;

-- A token for this backend's own session (never for one it took over).
CREATE FUNCTION zorva.gera_token_sessao() RETURNS text
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT t.conteudo || ':' ||
         encode(zorva_cripto.hmac(convert_to(t.conteudo, 'UTF8'), k.chave, 'sha256'), 'hex')
    FROM (SELECT zorva.sessao_backend(pg_backend_pid()) || ':' ||
                 encode(zorva_cripto.gen_random_bytes(16), 'hex') AS conteudo) t,
         zorva.sessao_chave k
$$;

-- Redeems a token: it must be signed here, unused, and its session still
-- running. Any failure gives the same message, so a guess learns nothing.
CREATE FUNCTION zorva.assume_sessao(p_token text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  m text[];
  conteudo text;
  proprio text := zorva.sessao_backend(pg_backend_pid());
BEGIN
  m := regexp_match(coalesce(p_token, ''), '^([0-9]{1,9}@[0-9]{20}):([0-9a-f]{32}):([0-9a-f]{64})$');
  IF m IS NOT NULL THEN
    conteudo := m[1] || ':' || m[2];
  END IF;
  IF m IS NULL
     OR NOT EXISTS (SELECT 1 FROM zorva.sessao_chave k
                     WHERE encode(zorva_cripto.hmac(convert_to(conteudo, 'UTF8'), k.chave, 'sha256'), 'hex') = m[3])
     OR NOT zorva.sessao_viva(m[1]) THEN
    RAISE EXCEPTION 'Token de sessão inválido ou já usado.';
  END IF;
  -- What sessions that ended left behind.
  DELETE FROM zorva.sessao_token_usado u WHERE NOT zorva.sessao_viva(u.sessao);
  DELETE FROM zorva.sessao_assumida a WHERE NOT zorva.sessao_viva(a.backend);
  INSERT INTO zorva.sessao_token_usado (aleatorio, sessao) VALUES (m[2], m[1]) ON CONFLICT DO NOTHING;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Token de sessão inválido ou já usado.';
  END IF;
  INSERT INTO zorva.sessao_assumida (backend, sessao) VALUES (proprio, m[1])
    ON CONFLICT (backend) DO UPDATE SET sessao = EXCLUDED.sessao;
END $$;
