{{%AUTOESCAPE context="HTML"}}
<form class="inloggad" method="post" action="/medlem/logga-ut/"><input type="hidden" name="formtoken" value="{{FORM_TOKEN}}"><span>Inloggad som <a class="hel" href="/medlem/">{{EMAIL}}</a></span> <button type="submit" id="logga-ut">Logga ut</button></form>
