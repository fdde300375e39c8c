// The same CNAB 240 return as the reader's benchmark (100,000 lines by
// default, details of segment A), parsed by an npm CNAB parser, five times.
// Run by bench/pares/compara.sh; not part of the benchmarks or CI.
const path = require('path');
const { Layout, RetornoFile } = require('nodenab');
function linha(s) { return (s + ' '.repeat(240)).slice(0, 240); }
function detalheA(i) {
  const l = Array(240).fill(' ');
  const em = (c, t) => { for (let k = 0; k < t.length; k++) l[c - 1 + k] = t[k]; };
  em(1, '2370001300001A000'); em(21, '00101234500000001234567'); em(44, 'FORNECEDOR DE TESTE LTDA');
  em(74, String(i).padStart(20, '0')); em(94, '10032024'); em(155, '15032024'); em(163, '000000000012345');
  em(231, i % 7 === 0 ? 'BD' : '00');
  return l.join('');
}
const n = Number(process.argv[2] || 100000);
const linhas = [linha('23700000'), linha('23700011C2003')];
for (let i = 1; i <= n - 4; i++) linhas.push(detalheA(i));
linhas.push(linha('23700015'), linha('23799999'));
const texto = linhas.join('\r\n') + '\r\n';
const dir = path.dirname(require.resolve('nodenab/package.json'));
const layout = new Layout(237, '240', 'multipag_transferencias', { layoutPath: path.join(dir, 'layouts') });
for (let v = 0; v < 5; v++) {
  const t0 = process.hrtime.bigint();
  const r = new RetornoFile(layout, texto).generate();
  const s = Number(process.hrtime.bigint() - t0) / 1e9;
  console.log(`nodenab ${n} linhas: ${s.toFixed(3)} s (${Math.round(n / s)} linhas/s)`);
}
