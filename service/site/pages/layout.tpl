{{%AUTOESCAPE context="HTML"}}
<!DOCTYPE html>
<html lang="sv">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{TITLE_PREFIX}}{{TITLE}} – Vimmla</title>
<link rel="stylesheet" href="{{FILE_STIL_CSS}}">
</head>
<body>
<header class="sidhuvud"><div class="inre">
<a class="logga" href="{{FRONT_PAGE_PATH}}"><img class="pixel" src="{{FILE_LOGO_PNG}}" width="100" height="56" alt="Vimmla – till topplistorna"></a>
<nav aria-label="Sidorna"><ul><li><a href="{{FRONT_PAGE_PATH}}">Topplistor</a></li><li><a href="{{GAME_PATH}}">Spela</a></li><li><a href="{{MEMBERSHIP_PATH}}">Bli medlem</a></li><li><a href="{{MEMBER_PATH}}">Mitt medlemskap</a></li><li><a href="{{CHALLENGE_PATH}}">Utmana dina vänner</a></li><li><a href="{{FORGOTTEN_PASSWORD_PATH}}">Glömt lösenordet</a></li></ul></nav><!--medlem-->
</div></header>
<main class="inre">
<div class="rubrik"><img class="pixel" src="{{FILE_PINGVIN_PNG}}" width="48" height="48" alt=""><h1>{{TITLE}}</h1><img class="pixel fjaril" src="{{FILE_FJARIL_PNG}}" width="34" height="22" alt=""></div>
{{#PROBLEM}}
<p class="fel" id="fel" role="alert">{{PROBLEM_TEXT}}</p>
{{/PROBLEM}}
{{#DONE}}
<p id="klart" role="status">{{DONE_TEXT}}</p>
{{/DONE}}
{{>BODY}}
</main>
<footer><div class="inre"><p>Tävlingarna anordnas av {{ORGANISER}}. Kontakt: <a class="hel" href="mailto:{{CONTACT}}">{{CONTACT}}</a> · <a href="{{RULES_PATH}}">Tävlingsregler och priser</a> · <a href="{{PRIVACY_PATH}}">Så hanterar vi dina uppgifter</a> · <a href="{{MEMBER_PATH}}">Mitt medlemskap</a></p></div></footer>
</body>
</html>
