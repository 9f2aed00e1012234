// ESLint's flat config for the project's JavaScript: the page (web/), the
// engine's JavaScript host (src/platform/web), the web tools, the web
// tests, and morvane-review with its tests. Run from the repository root, as `make lint` does:
//   web/node_modules/.bin/eslint --config web/eslint.config.js
// The recommended rules, and the project's naming rule: functions and
// methods in camelCase, only classes in PascalCase.
import js from '@eslint/js';
import globals from 'globals';

const CAMEL = /^[a-z$][A-Za-z0-9]*$/;
const PASCAL = /^[A-Z][A-Za-z0-9]*$/;

// The name a function or method declares, with the node to report on; null
// for computed names and anonymous functions.
function declaredName(node) {
  switch (node.type) {
    case 'FunctionDeclaration':
      return node.id && { name: node.id.name, at: node.id };
    case 'VariableDeclarator':
      return node.id.type === 'Identifier' && node.init && /Function/.test(node.init.type)
        ? { name: node.id.name, at: node.id } : null;
    case 'MethodDefinition':
    case 'Property':
    case 'PropertyDefinition':
      // A quoted key ('new-game': ...) is data, a table's entry, not a name.
      if (node.computed || node.kind === 'constructor' || !/Identifier$/.test(node.key.type)) return null;
      if (node.type !== 'MethodDefinition' && !(node.value && /Function/.test(node.value.type))) return null;
      return { name: node.key.name, at: node.key };
    default:
      return null;
  }
}

const naming = {
  meta: {
    type: 'suggestion',
    docs: { description: 'functions and methods in camelCase, classes in PascalCase' },
    messages: {
      function: "'{{name}}' names a function or method: camelCase, as in '{{suggestion}}'",
      class: "'{{name}}' names a class: PascalCase",
    },
    schema: [],
  },
  create(context) {
    const checkFunction = (node) => {
      const declared = declaredName(node);
      if (!declared || typeof declared.name !== 'string' || CAMEL.test(declared.name)) return;
      const suggestion = declared.name.charAt(0).toLowerCase() + declared.name.slice(1);
      context.report({ node: declared.at, messageId: 'function', data: { name: declared.name, suggestion } });
    };
    const checkClass = (node) => {
      if (node.id && !PASCAL.test(node.id.name)) context.report({ node: node.id, messageId: 'class', data: { name: node.id.name } });
    };
    return {
      FunctionDeclaration: checkFunction,
      VariableDeclarator: checkFunction,
      MethodDefinition: checkFunction,
      Property: checkFunction,
      PropertyDefinition: checkFunction,
      ClassDeclaration: checkClass,
      ClassExpression: checkClass,
    };
  },
};

export default [
  { ignores: ['web/node_modules/**', 'build*/**'] },
  js.configs.recommended,
  {
    plugins: { morvane: { rules: { naming } } },
    rules: {
      'morvane/naming': 'error',
      // A name that hides another is how a rename goes wrong unseen.
      'no-shadow': 'error',
      'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
    },
  },
  {
    // The page runs in the browser.
    files: ['web/src/**/*.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser } },
  },
  {
    // The review both the page and morvane-review run: plain modules with
    // neither the browser's globals nor node's, importing neither host.
    files: ['web/review/**/*.js'],
    languageOptions: { sourceType: 'module', globals: {} },
    rules: {
      'no-restricted-imports': ['error', { patterns: [
        { group: ['node:*', '**/src/**', '../src/*'], message: 'web/review is shared by the page and the tool: no host modules' },
      ] }],
    },
  },
  {
    // Build scripts, tools and tests run under node; the page tests also
    // hand functions to the browser.
    files: ['web/*.js', 'web/*.mjs', 'tools/web/**/*.js', 'tools/web/**/*.mjs', 'tests/web/**/*.js', 'tests/web/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    // morvane-review and its tests: modules under node.
    files: ['tools/review/**/*.js', 'tools/review/**/*.mjs', 'tests/review/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  {
    // Plain scripts: the command queue (a worker's importScripts, a CommonJS
    // module under node) and the engine's node launcher.
    files: ['src/platform/web/**/*.js', 'tools/web/**/*.js', 'tests/web/**/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.worker } },
  },
  {
    // Emscripten's --pre-js: runs inside the engine's module, beside its
    // Module and FS.
    files: ['src/platform/web/engine_stdio.js'],
    languageOptions: { sourceType: 'script', globals: { Module: 'writable', FS: 'readonly' } },
  },
  {
    // The site's service worker, a classic script.
    files: ['web/service_worker.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.serviceworker } },
  },
];
