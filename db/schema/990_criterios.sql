-- The role under which the selection criteria that users type in the filter
-- of the browse lists run (SET LOCAL ROLE inside a read-only unit that is
-- always rolled back). It reads what the lists read (grants at the end of the
-- schema) and acts on nothing outside its own statement: it is a member of no
-- other role, so it cannot signal other sessions (pg_terminate_backend,
-- pg_cancel_backend), and it loses the functions below, which PostgreSQL gives
-- to PUBLIC:
-- - set_config, which could undo the role (set_config('role', 'none', true))
--   or the time limit in the middle of the criterion;
-- - the advisory locks, whose session locks outlive the unit;
-- - pg_logical_emit_message, whose non-transactional messages outlive it.
-- The application's role keeps them. Logins that are members of zorva_user
-- may take zorva_criterio through it.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'zorva_criterio') THEN
    CREATE ROLE zorva_criterio NOLOGIN NOINHERIT;
  END IF;
END $$;
GRANT zorva_criterio TO zorva_user;

DO $$
DECLARE f regprocedure;
BEGIN
  FOR f IN SELECT p.oid::regprocedure FROM pg_proc p
            WHERE p.pronamespace = 'pg_catalog'::regnamespace
              AND (p.proname IN ('set_config', 'pg_logical_emit_message') OR p.proname ~ '^pg_(try_)?advisory_')
  LOOP
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO zorva_user', f);
  END LOOP;
END $$;
