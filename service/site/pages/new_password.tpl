{{%AUTOESCAPE context="HTML"}}
{{#PROBLEM}}
<p class="fel">{{PROBLEM_TEXT}}</p>
{{/PROBLEM}}
<form method="post" action="/nyttlosenord/">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<input type="hidden" name="token" value="{{TOKEN}}">
<label>Nytt lösenord (8 till 16 tecken)<br><input type="password" name="password" id="password" value="" maxlength="64"></label>
<label>Lösenordet en gång till<br><input type="password" name="password2" id="password2" value="" maxlength="64"></label>
<button type="submit" id="skicka">Spara lösenordet</button>
</form>
