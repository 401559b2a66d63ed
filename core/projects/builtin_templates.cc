/*
 * Holds the built-in project templates as one JSON text compiled into the program and hands it out
 * unparsed. Every template has an id, an order, a title and description in English, Arabic and
 * Kurdish, the colours and text of its mark, chips, and a config. Its content comes from exactly
 * one of three members: "files" with the text of each file, "steps" with a tool and its arguments,
 * or "copy". Nothing here checks the JSON, so a slip in it compiles and first shows when the text
 * is parsed.
 */
#include "core/projects/builtin_templates.h"

namespace zephrakon::core {
namespace {

// Kept as the text the service would receive in a runtime list, so that both go through one reader.
constexpr std::string_view BuiltinTemplates = R"json(
[
 {
  "id": "php-app",
  "order": 10,
  "title": {
   "en": "PHP app",
   "ar": "تطبيق PHP",
   "ku": "ئەپی PHP"
  },
  "description": {
   "en": "An empty PHP project with a public folder",
   "ar": "مشروع PHP فارغ مع مجلد public",
   "ku": "پڕۆژەیەکی بەتاڵی PHP لەگەڵ بوخچەی public"
  },
  "mark": "php",
  "mark_bg": "#E8EAF6",
  "mark_fg": "#3949AB",
  "chips": [
   "PHP",
   "nginx"
  ],
  "config": {
   "php": "8.5",
   "root": "public"
  },
  "files": [
   {
    "path": "public/index.php",
    "text": "<?php $name = htmlspecialchars(basename(dirname(__DIR__)), ENT_QUOTES); ?>\n<!doctype html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n  <title><?= $name ?></title>\n</head>\n<body>\n  <h1><?= $name ?></h1>\n  <p>Running on PHP <?= PHP_VERSION ?>. Edit public/index.php to begin.</p>\n</body>\n</html>\n"
   }
  ]
 },
 {
  "id": "zephcms",
  "order": 20,
  "title": {
   "en": "ZephCMS",
   "ar": "ZephCMS",
   "ku": "ZephCMS"
  },
  "description": {
   "en": "A ZephCMS site; opens in ZephCMS Studio",
   "ar": "موقع ZephCMS؛ يُفتح في ZephCMS Studio",
   "ku": "ماڵپەڕێکی ZephCMS؛ لە ZephCMS Studio دەکرێتەوە"
  },
  "mark": "Zeph",
  "mark_bg": "#0F6CBD",
  "mark_fg": "#FFFFFF",
  "chips": [
   "PHP",
   "MariaDB",
   "Composer"
  ],
  "config": {
   "php": "8.5",
   "database": "mariadb-11.4",
   "root": "public"
  },
  "needs": [
   "composer"
  ],
  "steps": [
   {
    "tool": "composer",
    "args": [
     "create-project",
     "--no-interaction",
     "--prefer-dist",
     "--no-progress",
     "tollvane/zephcms",
     "{dir}"
    ]
   }
  ],
  "env": true,
  "studio": true
 },
 {
  "id": "laravel",
  "order": 30,
  "title": {
   "en": "Laravel",
   "ar": "Laravel",
   "ku": "Laravel"
  },
  "description": {
   "en": "A new Laravel app through Composer",
   "ar": "تطبيق Laravel جديد عبر Composer",
   "ku": "ئەپێکی نوێی Laravel لە ڕێگەی Composer"
  },
  "mark": "L",
  "mark_bg": "#FDECEA",
  "mark_fg": "#B3261E",
  "chips": [
   "PHP",
   "MariaDB",
   "Composer"
  ],
  "config": {
   "php": "8.4",
   "database": "mariadb-11.4",
   "root": "public"
  },
  "needs": [
   "composer"
  ],
  "steps": [
   {
    "tool": "composer",
    "args": [
     "create-project",
     "--no-interaction",
     "--prefer-dist",
     "--no-progress",
     "laravel/laravel",
     "{dir}"
    ]
   }
  ],
  "env": true
 },
 {
  "id": "wordpress",
  "order": 40,
  "title": {
   "en": "WordPress",
   "ar": "WordPress",
   "ku": "WordPress"
  },
  "description": {
   "en": "Latest WordPress with its database ready",
   "ar": "أحدث إصدار من WordPress مع قاعدة بياناته جاهزة",
   "ku": "نوێترین WordPress لەگەڵ داتابەیسەکەی ئامادە"
  },
  "mark": "W",
  "mark_bg": "#E3F2FD",
  "mark_fg": "#1565C0",
  "chips": [
   "PHP",
   "MariaDB",
   "Apache"
  ],
  "config": {
   "php": "8.4",
   "database": "mariadb-11.4",
   "web": "apache"
  },
  "needs": [
   "wordpress"
  ],
  "copy": "wordpress",
  "wordpress": true
 },
 {
  "id": "node-app",
  "order": 50,
  "title": {
   "en": "Node app",
   "ar": "تطبيق Node",
   "ku": "ئەپی Node"
  },
  "description": {
   "en": "A Node.js project; its dev server runs behind the project address",
   "ar": "مشروع Node.js؛ يعمل خادم التطوير خلف عنوان المشروع",
   "ku": "پڕۆژەیەکی Node.js؛ سێرڤەری گەشەپێدانەکەی لە پشت ناونیشانی پڕۆژەکە کار دەکات"
  },
  "mark": "JS",
  "mark_bg": "#E8F5E9",
  "mark_fg": "#2E7D32",
  "chips": [
   "Node.js"
  ],
  "config": {
   "node": "24"
  },
  "files": [
   {
    "path": "package.json",
    "text": "{\n  \"name\": \"node-app\",\n  \"version\": \"1.0.0\",\n  \"private\": true,\n  \"scripts\": {\n    \"start\": \"node server.js\"\n  }\n}\n"
   },
   {
    "path": "server.js",
    "text": "// Zephrakon runs \"npm start\" and passes the port to listen on in PORT.\nconst http = require(\"http\");\n\nconst port = Number(process.env.PORT) || 3000;\n\nhttp.createServer((request, response) => {\n  response.writeHead(200, { \"Content-Type\": \"text/html; charset=utf-8\" });\n  response.end(`<!doctype html>\n<title>Node app</title>\n<h1>Node app</h1>\n<p>Running on Node.js ${process.version}. Edit server.js to begin.</p>\n`);\n}).listen(port, \"127.0.0.1\");\n"
   }
  ]
 },
 {
  "id": "python-app",
  "order": 60,
  "title": {
   "en": "Python app",
   "ar": "تطبيق Python",
   "ku": "ئەپی Python"
  },
  "description": {
   "en": "A Python project with its own .venv, served at the project address",
   "ar": "مشروع Python مع .venv خاص به، يُخدَم على عنوان المشروع",
   "ku": "پڕۆژەیەکی Python لەگەڵ .venv ی خۆی، لەسەر ناونیشانی پڕۆژەکە پێشکەش دەکرێت"
  },
  "mark": "Py",
  "mark_bg": "#E6EEF7",
  "mark_fg": "#2F5F8F",
  "chips": [
   "Python",
   "pip"
  ],
  "config": {
   "python": "3.13"
  },
  "files": [
   {
    "path": "requirements.txt",
    "text": "fastapi\nuvicorn[standard]\n"
   },
   {
    "path": "main.py",
    "text": "# Zephrakon makes .venv, installs requirements.txt and runs this app with uvicorn\n# behind the project address.\nimport platform\n\nfrom fastapi import FastAPI\nfrom fastapi.responses import HTMLResponse\n\napp = FastAPI()\n\n\n@app.get(\"/\", response_class=HTMLResponse)\ndef home():\n    return f\"\"\"<!doctype html>\n<title>Python app</title>\n<h1>Python app</h1>\n<p>Running on Python {platform.python_version()}. Edit main.py to begin.</p>\n\"\"\"\n"
   }
  ]
 },
 {
  "id": "static-site",
  "order": 70,
  "title": {
   "en": "Static site",
   "ar": "موقع ثابت",
   "ku": "ماڵپەڕی جێگیر"
  },
  "description": {
   "en": "HTML, CSS and JavaScript files served as they are",
   "ar": "ملفات HTML وCSS وJavaScript تُخدَم كما هي",
   "ku": "فایلەکانی HTML و CSS و JavaScript وەک خۆیان پێشکەش دەکرێن"
  },
  "mark": "</>",
  "mark_bg": "#FFF3E0",
  "mark_fg": "#A85A00",
  "chips": [
   "nginx"
  ],
  "config": {},
  "files": [
   {
    "path": "index.html",
    "text": "<!doctype html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n  <title>Static site</title>\n  <link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n  <h1>Static site</h1>\n  <p>Edit index.html, style.css and script.js to begin.</p>\n  <script src=\"script.js\"></script>\n</body>\n</html>\n"
   },
   {
    "path": "style.css",
    "text": "body {\n  font-family: system-ui, sans-serif;\n  margin: 3rem;\n}\n"
   },
   {
    "path": "script.js",
    "text": "// Your JavaScript goes here.\n"
   }
  ]
 },
 {
  "id": "database-only",
  "order": 80,
  "title": {
   "en": "Database only",
   "ar": "قاعدة بيانات فقط",
   "ku": "تەنها داتابەیس"
  },
  "description": {
   "en": "A database and user, no website",
   "ar": "قاعدة بيانات ومستخدم، بلا موقع",
   "ku": "داتابەیسێک و بەکارهێنەرێک، بێ ماڵپەڕ"
  },
  "mark": "DB",
  "mark_bg": "#F3E5F5",
  "mark_fg": "#7B1FA2",
  "chips": [
   "MariaDB"
  ],
  "config": {
   "database": "mariadb-11.4"
  },
  "env": true,
  "files": [
   {
    "path": "index.html",
    "text": "<!doctype html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n  <title>Database only</title>\n</head>\n<body>\n  <h1>Database only</h1>\n  <p>This project holds a database and its user. The login is in .env; \"Copy .env lines\" in the project panel copies the lines.</p>\n</body>\n</html>\n"
   }
  ]
 }
])json";

}  // namespace

// The view points at a constant with static storage, so it stays valid for the whole run and costs
// no copy. The text is a raw string: an escape such as \n or \" inside a file's text reaches the
// JSON parser as written and becomes a line break or a quote only there, so single escapes are
// right and doubled ones would leave backslashes in the created files. The sequence )json" would
// end the literal early and can't occur in a template. The line break before the opening bracket
// is plain JSON whitespace.
std::string_view builtin_templates_json()
{
    // Placeholders go out untouched: "{dir}" in the Composer arguments is still literal text here.
    // The order values run from 10 to 80 in steps of ten, which leaves room to put a template
    // between two others without renumbering. A version in a config is a string, as in "php":
    // "8.4", and a database joins engine and version, as in "mariadb-11.4"; the static site's
    // config is an empty object. The titles contain Arabic script, so this source has to stay
    // UTF-8 for the JSON to be valid.
    return BuiltinTemplates;
}

}  // namespace zephrakon::core
